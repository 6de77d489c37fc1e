/*
 * Reads the monitors' bounds and the text resolution from GDK and GTK, and places a window within
 * such bounds by integer arithmetic.
 */
#include "widgets/screen_metrics.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <giomm/listmodel.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <cmath>

TScreenRect VirtualScreen(Gdk::Display& display) {
  auto monitors = display.get_monitors();
  Gdk::Rectangle bounds;
  for (guint i = 0; i < monitors->get_n_items(); ++i) {
    auto monitor = std::dynamic_pointer_cast<Gdk::Monitor>(monitors->get_object(i));
    Gdk::Rectangle area;
    monitor->get_geometry(area);
    // The first monitor replaces the empty rectangle, since joining with that one would pull the
    // origin into the bounds.
    if (i == 0)
      bounds = area;
    else
      bounds.join(area);
  }
  return {bounds.get_x(), bounds.get_y(), bounds.get_width(), bounds.get_height()};
}

int DisplayPixelsPerInch() {
  // GTK keeps the desktop's text resolution in 1024ths of a dot per inch; -1 when unset.
  const int dpi1024 = Gtk::Settings::get_default()->property_gtk_xft_dpi().get_value();
  return dpi1024 > 0 ? static_cast<int>(std::lround(dpi1024 / 1024.0)) : 96;
}

TScreenPoint DesktopCenter(const TScreenRect& desktop, int width, int height) {
  // With a desktop at left 1920, 1280 wide, a window of 800 gets 640 + 1920 - 400 = 2160; one of
  // 1400 gets 1860, which is raised to 1920 below.
  const int x = desktop.width / 2 + desktop.left - width / 2;
  const int y = desktop.height / 2 + desktop.top - height / 2;
  return {std::max(x, desktop.left), std::max(y, desktop.top)};
}
