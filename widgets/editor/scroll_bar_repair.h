#pragma once

#include <gtkmm/scrolledwindow.h>

// Keeps the sliders of a scrolled window's bars drawn. The text view finds a line's new width
// while it draws the frame, so the bars' ranges change in the middle of that drawing, after the
// layout; GTK 4.8 then leaves the sliders, which wait for a new place, out of the frame ("Trying to
// snapshot GtkGizmo ... without a current allocation") and keeps each bar drawn so, an empty
// trough, until its slider's size changes. So whenever a range changes, the bars are placed again
// at once, where they are, and their sliders with them.
class TScrollBarRepair {
 public:
  explicit TScrollBarRepair(Gtk::ScrolledWindow& scroller);

 private:
  void PlaceBars();

  Gtk::ScrolledWindow& scroller_;
};
