#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <vector>

// A key, the modifiers held with it (of Shift, Ctrl and Alt) and what it does.
struct TKeyCommand {
  // In lower case: Ctrl+Shift+I is GDK_KEY_i with both modifiers.
  guint keyval;
  Gdk::ModifierType modifiers;
  std::function<void()> run;
};

// Runs the command of a key that goes down in `widget` or a widget inside it, before any of them
// sees the key, which is then consumed.
void AddKeyCommands(Gtk::Widget& widget, std::vector<TKeyCommand> commands);
