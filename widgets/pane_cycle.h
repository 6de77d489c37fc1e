#pragma once

#include <gtkmm/window.h>

#include <vector>

#include "widgets/focus_chain.h"

// F6 and Shift+F6, as in GNOME's programs: the focus goes round the window's panes and the bars
// that are shown, in their order on the screen. A stop whose frame is off the screen, or that has
// nothing to take the focus (a bar of text alone), is passed by.
class TPaneCycle {
 public:
  // `stops` in screen order; a bar's frame may lie within a pane's.
  TPaneCycle(Gtk::Window& window, std::vector<TPane> stops);

  // The focus goes to the next stop, or the one before.
  void Next(bool backward);

 private:
  // The stop that holds the focus, the innermost one; the count of stops when none does.
  std::size_t StopOfFocus() const;

  Gtk::Window& window_;
  std::vector<TPane> stops_;
};
