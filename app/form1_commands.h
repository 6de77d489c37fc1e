#pragma once

#include <giomm/simpleactiongroup.h>

#include "app/pane_zoom.h"
#include "components/popup_menu.h"
#include "widgets/focus_chain.h"
#include "widgets/pane_cycle.h"

class TForm1;

// The window's keyboard model: each command of the table (app/command_table.h) is an action of
// the window, run alike by its keys, its menu item and any button; the keys are bound here once,
// where the table says they work. Tab and Shift+Tab are GTK's own, kept in the window's focus
// chain.
class TForm1Commands {
 public:
  explicit TForm1Commands(TForm1& form);

 private:
  void AddActions();
  void BindKeys();
  void Refresh();
  void OpenEditorMenu();
  void OpenPreviewMenu();
  void SwitchColours();
  void ShowInspector();
  void ToggleConsole();
  void Zoom(TZoomStep step);

  TForm1& form_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
  TMenuItem inspect_{nullptr};
  // The preview's menu for the keyboard: the web view opens its own only for the mouse.
  TPopupMenu previewMenu_{nullptr};
  TFocusChain focusChain_;
  TPaneCycle paneCycle_;
  TPaneZoom zoom_;
};
