#pragma once

#include <gdkmm/frameclock.h>
#include <gtkmm/scrolledwindow.h>

// Keeps the sliders of a scrolled window's bars drawn. The text view finds a line's new width
// while it draws the frame, so the bars' ranges change in the middle of that drawing; GTK 4.8 then
// leaves the sliders out ("Trying to snapshot GtkGizmo ... without a current allocation") and
// keeps each bar drawn so, an empty trough, until its slider's size changes. So after every frame
// in which a range changed, the bars are drawn once more.
class TScrollBarRepair {
 public:
  explicit TScrollBarRepair(Gtk::ScrolledWindow& scroller);
  ~TScrollBarRepair();
  TScrollBarRepair(const TScrollBarRepair&) = delete;
  TScrollBarRepair& operator=(const TScrollBarRepair&) = delete;

 private:
  void ArmRedraw();
  void Disarm();
  void RedrawBars();

  Gtk::ScrolledWindow& scroller_;
  // The clock whose end of frame is awaited, and the handler that waits for it.
  Glib::RefPtr<Gdk::FrameClock> clock_;
  gulong afterPaint_ = 0;
};
