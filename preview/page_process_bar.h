#pragma once

#include <gtkmm/button.h>
#include <gtkmm/infobar.h>
#include <gtkmm/label.h>

#include "preview/page_supervisor.h"

// A bar over the preview for what the page cannot show itself: that its process has not answered
// for a while (with a button that stops it), that it was stopped, or that it ended by itself and
// why. It shows what the page's supervisor says and decides nothing; its button asks the
// supervisor to stop the page.
class TPageProcessBar : public Gtk::InfoBar {
 public:
  explicit TPageProcessBar(TPageSupervisor& supervisor);

  // Shows `state`; hidden while the page runs.
  void Show(TPageState state);

  Gtk::Label& Text() { return text_; }
  Gtk::Button& StopButton() { return stop_; }

 private:
  TPageSupervisor& supervisor_;
  Gtk::Label text_;
  Gtk::Button stop_;
};
