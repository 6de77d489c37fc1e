#pragma once

#include "components/popup_menu.h"
#include "widgets/focus_chain.h"

class TForm1;

// The window's keys beyond the editor's own: Tab and Shift+Tab between the editor and the
// preview; in the preview, the Menu key and Shift+F10 open its menu; Ctrl+Shift+I opens the web
// inspector on the preview; Ctrl+Q and Ctrl+W close the window as its close button does.
class TForm1Keyboard {
 public:
  explicit TForm1Keyboard(TForm1& form);

 private:
  void ShowInspector();

  TForm1& form_;
  TMenuItem inspect_{nullptr};
  // The preview's menu for the keyboard: the web view opens its own only for the mouse.
  TPopupMenu previewMenu_{nullptr};
  TFocusChain focusChain_;
};
