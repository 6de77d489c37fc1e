#pragma once

#include <glibmm/exceptionhandler.h>
#include <gtkmm/window.h>

#include <functional>

#include "widgets/align_layout.h"

class TForm;

enum TPosition { poDesigned, poDesktopCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A form on screen: a top-level window whose client area is the form's, with the form's children
// laid out in it.
class TFormWindow : public Gtk::Window {
 public:
  explicit TFormWindow(TForm& form);

  TAlignLayout& Layout() { return layout_; }

  // poDesktopCenter centres the window on the virtual screen when it is first shown; the setting
  // then reverts to poDesigned.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }

  // Shows the window with the form's caption and the keyboard focus in `activeControl`.
  void Show(Gtk::Widget& activeControl);

  // Runs on a close request with the action caHide. A failure is shown and keeps the window
  // open, as does caNone.
  std::function<void(TCloseAction& action)> OnClose;

 private:
  void KeepClientSize();
  void PlaceOnDesktop();

  TForm& form_;
  TAlignLayout layout_;
  TPosition position_ = poDesigned;
};
