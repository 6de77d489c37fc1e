#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

#include "components/edit_control.h"

// The editor on screen: a text view in a scrolled window. Every line break in it is CR LF:
// Enter, pasted and inserted text alike.
class TGtkEditControl : public TEditControl {
 public:
  TGtkEditControl();

  // The widget to place: the scrolled window around the view.
  Gtk::ScrolledWindow& Widget() { return scroller_; }
  Gtk::TextView& View() { return view_; }

  std::string Text() const override;
  void SetText(std::string_view text) override;
  int LineCount() const override;
  std::string Line(int index) const override;
  void Append(std::string_view text) override;
  void HoldRepaint() override;
  void ResumeRepaint() override;
  void ShowSettings(const TMemo& memo) override;

  // A key went down in the editor; true when its shortcut was taken (the key is then consumed).
  std::function<bool(int shortCut)> OnShortCut;
  // The editor's context menu is asked for at a point of the view (0, 0 from the keyboard); true
  // when it was shown, so that the view's own menu is not.
  std::function<bool(double x, double y)> OnContextPopup;

 private:
  // What the parent's layout works from: a change has it align again.
  struct TPlacement {
    int left, top, width, height, align;
    bool visible;
    bool operator==(const TPlacement&) const = default;
  };

  void ConnectLineBreaks();
  void ConnectShortCuts();
  void ConnectContextMenu();
  GtkTextBuffer* Buffer() const;
  // Puts the appends held back into the buffer.
  void Flush() const;

  Gtk::ScrolledWindow scroller_;
  Gtk::TextView view_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string shownCss_;
  TPlacement placement_{};
  int holds_ = 0;
  // Appends made while repainting is held, put into the buffer in one insert.
  mutable std::string held_;
};
