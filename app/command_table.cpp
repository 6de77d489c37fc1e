/*
 * Holds the one table of the window's commands and turns its key names into GTK's notation. The
 * help text, the action group, the key bindings and the keys shown in menus read this same table,
 * so a key changed here changes in each of them. Commands() hands out the table, CommandOf() looks
 * a command up by its action, and Accelerator() translates one key at a time.
 */
#include "app/command_table.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

struct TModifierName {
  std::string_view key;
  std::string_view accelerator;
};
// The plus belongs to the prefix, which leaves a bare key name once the modifiers are stripped.
constexpr TModifierName ModifierNames[] = {
    {"Ctrl+", "<Control>"},
    {"Shift+", "<Shift>"},
    {"Alt+", "<Alt>"},
};

// Keys whose name on the manual page is not GTK's.
struct TKeyName {
  std::string_view key;
  std::string_view gtkName;
};
// A name not listed here goes to GTK unchanged, apart from a single capital letter.
constexpr TKeyName KeyNames[] = {
    {"Plus", "plus"},      {"Minus", "minus"},         {"=", "equal"},
    {"Keypad+", "KP_Add"}, {"Keypad-", "KP_Subtract"},
};

}  // namespace

const std::vector<TCommand>& Commands() {
  // TForm1Commands::AddActions throws for an action named here that it has no function for, so a
  // new entry needs one there too. A command's first key is the one a menu item shows, which makes
  // the order of its keys matter.
  static const std::vector<TCommand> commands{
      // The shortcut of the editor's menu item "刷新" (its ShortCut, 116, is F5).
      {"refresh", {"F5"}, TKeyPlace::Editor, "In the editor: show its text in the web view"},
      {"editor-menu",
       {"Menu", "Shift+F10"},
       TKeyPlace::Editor,
       "In the editor: open its context menu"},
      {"find", {"Ctrl+F"}, TKeyPlace::Search, "In the editor: find in its text"},
      {"replace", {"Ctrl+H"}, TKeyPlace::Search, "In the editor: find and replace in its text"},
      {"find-next", {"Ctrl+G"}, TKeyPlace::Search, "In the editor: go to the next match"},
      {"find-previous",
       {"Ctrl+Shift+G"},
       TKeyPlace::Search,
       "In the editor: go to the previous match"},
      {"preview-menu",
       {"Menu", "Shift+F10"},
       TKeyPlace::Preview,
       "In the web view: open its menu, which offers the web inspector"},
      {"colours",
       {"Ctrl+Shift+L"},
       TKeyPlace::Editor,
       "In the editor: colour HTML, CSS and JavaScript, or show the text plain"},
      {"inspect", {"Ctrl+Shift+I"}, TKeyPlace::Window, "Open the web inspector on the page"},
      {"console",
       {"Ctrl+Shift+J"},
       TKeyPlace::Window,
       "Show or hide the page's console under the web view"},
      // The pane's own size at a step, as in browsers; the keypad's keys and Ctrl+= (plus without
      // Shift on many keyboards) too.
      {"zoom-in",
       {"Ctrl+Plus", "Ctrl+=", "Ctrl+Keypad+"},
       TKeyPlace::Window,
       "Zoom in the pane that has the focus"},
      {"zoom-out",
       {"Ctrl+Minus", "Ctrl+Keypad-"},
       TKeyPlace::Window,
       "Zoom out the pane that has the focus"},
      {"zoom-normal",
       {"Ctrl+0"},
       TKeyPlace::Window,
       "Show the pane that has the focus at its normal size"},
      {"close",
       {"Ctrl+Q", "Ctrl+W"},
       TKeyPlace::Window,
       "Close the window, as its close button does"},
      {"next-pane",
       {"F6"},
       TKeyPlace::Window,
       "Move the focus to the next pane: the editor, the web view, or a bar shown over one"},
      {"previous-pane", {"Shift+F6"}, TKeyPlace::Window, "Move the focus to the pane before"},
      {"splitter",
       {"F8"},
       TKeyPlace::Window,
       "Put the focus on the splitter between the panes: Left and Right move it, Home and End "
       "to either end; Enter gives the focus back, Escape too with the splitter where it was"},
      {{},
       {"Tab", "Shift+Tab"},
       TKeyPlace::Focus,
       "Move the focus between the editor and the web view"},
  };
  return commands;
}

const TCommand& CommandOf(std::string_view action) {
  for (const TCommand& command : Commands()) {
    if (command.action == action) return command;
  }
  // A misspelt action ends here as an exception, since a reference cannot stand for "not found".
  throw std::out_of_range("no command " + std::string(action));
}

std::string DetailedActionName(const TCommand& command) {
  return std::string(WindowActions) + "." + std::string(command.action);
}

std::string Accelerator(std::string_view key) {
  std::string accelerator;
  // Passes repeat until one strips nothing, so modifiers are taken in whatever order they stand.
  // "Ctrl+Keypad+" loses "Ctrl+" in the first pass; "Keypad+" starts with no modifier and stays
  // whole, which splitting at each plus would break.
  for (bool found = true; found;) {
    found = false;
    for (const TModifierName& modifier : ModifierNames) {
      if (!key.starts_with(modifier.key)) continue;
      accelerator += modifier.accelerator;
      key.remove_prefix(modifier.key.size());
      found = true;
    }
  }
  // Looked up only after the modifiers are gone: "Ctrl+=" has become "=" by now, which gives
  // "<Control>equal".
  const auto named = std::ranges::find(KeyNames, key, &TKeyName::key);
  // GTK names a letter key by its small letter; Shift is a modifier of its own.
  if (named != std::end(KeyNames))
    accelerator += named->gtkName;
  else if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
    accelerator += static_cast<char>(key[0] - 'A' + 'a');
  else
    accelerator += key;
  return accelerator;
}
