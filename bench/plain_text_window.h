#pragma once

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <string>

// The editor's floor: a plain GTK text view in a window of its own, of the editor's design size
// and font, without wrapping and with both scroll bars.
class TPlainTextWindow {
 public:
  TPlainTextWindow();

  Gtk::Window& Window() { return window_; }
  Gtk::TextView& View() { return view_; }
  void SetText(const std::string& text);

 private:
  Gtk::Window window_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView view_;
};
