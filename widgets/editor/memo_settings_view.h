#pragma once

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

#include "widgets/editor/readable_text.h"
#include "widgets/editor/typed_text.h"

class TMemo;

// The widgets that show a memo, the CSS its settings call for and the rules for what the user
// types.
struct TMemoWidgets {
  Gtk::ScrolledWindow& scroller;
  Gtk::TextView& view;
  std::string css;
  // The name of the pointer's cursor over the text.
  std::string cursor;
  TInputRules& input;
  TReadableText& readable;
};

// Shows every setting of `memo` that has a meaning on screen; `widgets.css` receives the rules
// for the view and its scrolled window, `widgets.cursor` the text's cursor, `widgets.input` the
// rules for typing.
void ShowMemoSettings(TMemoWidgets& widgets, const TMemo& memo);
