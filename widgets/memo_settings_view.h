#pragma once

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

class TMemo;

// The widgets that show a memo, and the CSS its settings call for.
struct TMemoWidgets {
  Gtk::ScrolledWindow& scroller;
  Gtk::TextView& view;
  std::string css;
};

// Shows every setting of `memo` that has a meaning on screen; `widgets.css` receives the
// declarations for the view.
void ShowMemoSettings(TMemoWidgets& widgets, const TMemo& memo);
