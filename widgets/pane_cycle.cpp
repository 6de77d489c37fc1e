/*
 * Moves the keyboard focus round a list of panes, starting from the one that holds it and trying
 * each stop until one accepts.
 */
#include "widgets/pane_cycle.h"

namespace {

bool Holds(const Gtk::Widget& frame, const Gtk::Widget* widget) {
  return widget && (widget == &frame || widget->is_ancestor(const_cast<Gtk::Widget&>(frame)));
}

// An unmapped frame is refused first. If the focus widget declines, anything focusable within the
// frame will do.
bool Enter(const TPane& stop) {
  if (!stop.frame.get_mapped()) return false;
  return stop.focus.grab_focus() || stop.frame.child_focus(Gtk::DirectionType::TAB_FORWARD);
}

}  // namespace

TPaneCycle::TPaneCycle(Gtk::Window& window, std::vector<TPane> stops)
    : window_(window), stops_(std::move(stops)) {}

std::size_t TPaneCycle::StopOfFocus() const {
  const Gtk::Widget* focus = window_.get_focus();
  std::size_t found = stops_.size();
  for (std::size_t i = 0; i < stops_.size(); ++i) {
    if (!Holds(stops_[i].frame, focus)) continue;
    // Frames may nest, so a stop inside the one found so far replaces it.
    if (found == stops_.size() || Holds(stops_[found].frame, &stops_[i].frame)) found = i;
  }
  return found;
}

void TPaneCycle::Next(bool backward) {
  const std::size_t count = stops_.size();
  // From no stop, forward starts at the first and backward at the last.
  const std::size_t from = StopOfFocus();
  for (std::size_t step = 1; step <= count; ++step) {
    // With 4 stops, backward from 0 gives (0 + 4 - 1) % 4 = 3; adding count first keeps the
    // unsigned value from wrapping below zero.
    const std::size_t at = from == count ? (backward ? count - step : step - 1)
                           : backward    ? (from + count - step) % count
                                         : (from + step) % count;
    if (Enter(stops_[at])) return;
  }
}
