/*
 * Shows and steps a zoom per pane, with the user's preferences as the only store: a step reads the
 * kept value, shows the new one and writes it back.
 */
#include "app/pane_zoom.h"

#include "components/zoom_steps.h"
#include "persistence/user_preferences.h"

namespace {

// A pane with nothing kept yet starts at NormalZoom.
double Kept(const TZoomablePane& pane) {
  return UsableZoom(TUserPreferences::Current().Number(pane.key, NormalZoom));
}

double Stepped(double zoom, TZoomStep step) {
  switch (step) {
    case TZoomStep::In:
      return ZoomedIn(zoom);
    case TZoomStep::Out:
      return ZoomedOut(zoom);
    case TZoomStep::Normal:
      break;
  }
  return NormalZoom;
}

// The frame itself counts as well as anything inside it; a null focus matches no pane.
bool Holds(const Gtk::Widget& frame, const Gtk::Widget* focus) {
  return focus && (focus == &frame || focus->is_ancestor(const_cast<Gtk::Widget&>(frame)));
}

}  // namespace

TPaneZoom::TPaneZoom(std::vector<TZoomablePane> panes) : panes_(std::move(panes)) {
  // Loops over the member, since the parameter has been moved from.
  for (const TZoomablePane& pane : panes_) pane.show(Kept(pane));
}

void TPaneZoom::Step(const Gtk::Widget* focus, TZoomStep step) {
  for (const TZoomablePane& pane : panes_) {
    if (!Holds(pane.frame, focus)) continue;
    const double zoom = Stepped(Kept(pane), step);
    pane.show(zoom);
    TUserPreferences::Current().SetNumber(pane.key, zoom);
  }
}
