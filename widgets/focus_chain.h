#pragma once

#include <gtkmm/window.h>

#include <functional>
#include <vector>

// A part of the window that Tab moves to: `frame` shows that the focus is inside it, `focus` is
// the widget that takes the focus. `answersKeys`, where given, says whether `focus` answers the
// keys it is sent now: a web view whose page hangs takes a key and never answers it.
struct TPane {
  Gtk::Widget& frame;
  Gtk::Widget& focus;
  std::function<bool()> answersKeys = nullptr;
};

// The panes of a window in Tab order, kept in one place. Tab and Shift+Tab go from pane to pane;
// a web view, when Tab leaves its page, hands the focus to an inner widget of its own from which
// GTK finds no way out: focus that lands on such a widget goes on to the next pane in the Tab's
// direction when the Tab started in that pane, and to the pane itself otherwise. A Tab in a
// widget that cannot answer it is not sent there: the focus moves on as GTK moves it.
class TFocusChain {
 public:
  TFocusChain(Gtk::Window& window, std::vector<TPane> panes);
  ~TFocusChain() { pendingMove_.disconnect(); }
  TFocusChain(const TFocusChain&) = delete;
  TFocusChain& operator=(const TFocusChain&) = delete;

 private:
  void FocusMoved();
  // Moves the focus on from a widget that cannot answer the Tab; true when it was one.
  bool TabPastUnanswering(const Gtk::Widget* focus);
  const TPane* PaneOf(const Gtk::Widget* widget) const;

  Gtk::Window& window_;
  std::vector<TPane> panes_;
  // The last Tab, its direction and the pane it started in.
  Glib::RefPtr<const Gdk::Event> lastTab_;
  bool backward_ = false;
  const TPane* tabPane_ = nullptr;
  sigc::connection pendingMove_;
};
