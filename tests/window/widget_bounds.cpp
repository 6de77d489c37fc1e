/*
 * Asks GTK for the widget's bounds in the area's coordinates and compares them with the area's
 * size; an unmapped or empty widget counts as not inside.
 */
#include "tests/window/widget_bounds.h"

#include <gtk/gtk.h>

bool LiesWithin(Gtk::Widget& widget, Gtk::Widget& area) {
  graphene_rect_t bounds;
  if (!widget.get_mapped() || !gtk_widget_compute_bounds(widget.gobj(), area.gobj(), &bounds))
    return false;
  return bounds.origin.x >= 0 && bounds.origin.y >= 0 && bounds.size.width > 0 &&
         bounds.size.height > 0 &&
         bounds.origin.x + bounds.size.width <= static_cast<float>(area.get_width()) &&
         bounds.origin.y + bounds.size.height <= static_cast<float>(area.get_height());
}
