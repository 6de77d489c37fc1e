#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where a command's keys work, and so who sees them first.
enum class TKeyPlace {
  // Anywhere in the window: the application's accelerators, before the widget with the focus.
  Window,
  // With the focus in the editor, before the editor's own key bindings.
  Editor,
  // With the focus in the editor or in its search bar, before either sees them.
  Search,
  // With the focus in the web view, before its page.
  Preview,
  // GTK's own focus keys, no action of ours: the widget with the focus sees them first, so that
  // an editor that takes Tab keeps it and a page moves through its own fields.
  Focus,
};

// A command of the window: its action in the window's action group, the keys that run it as the
// manual page names them ("Ctrl+Shift+I"), where they work, and what it does.
struct TCommand {
  std::string_view action;
  std::vector<std::string_view> keys;
  TKeyPlace place;
  std::string_view name;
};

// The window's action group, as GTK names it for a window's actions.
inline constexpr std::string_view WindowActions = "win";

// Every command that a key runs. The editor's editing keys (the arrows, the long lines' steps,
// Enter, undo, the clipboard) and a widget's own Escape are that widget's, where GTK wants them,
// and are no commands.
const std::vector<TCommand>& Commands();

// The command whose action is `action`; one of the table's.
const TCommand& CommandOf(std::string_view action);

// "win.refresh" for the command "refresh".
std::string DetailedActionName(const TCommand& command);

// A key in GTK's accelerator notation: "<Control><Shift>i" for "Ctrl+Shift+I", "F5" for "F5".
std::string Accelerator(std::string_view key);
