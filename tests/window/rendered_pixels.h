#pragma once

#include <gtkmm/widget.h>

#include <ostream>

struct TPixel {
  int red, green, blue;
  bool operator==(const TPixel&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TPixel& p) {
  return out << "rgb(" << p.red << "," << p.green << "," << p.blue << ")";
}

// The colour a person sees at the point (x, y) of a shown widget: the widget is drawn as the
// window draws it and the point read back.
TPixel RenderedPixel(Gtk::Widget& widget, int x, int y);
