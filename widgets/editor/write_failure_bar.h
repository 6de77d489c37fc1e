#pragma once

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include <string>

// A bar over the editor while its background writes fail: what failed and why, and that it is
// tried again on its own. It takes no keyboard focus, so that typing goes on in the editor, and
// screen readers hear it as an alert.
class TWriteFailureBar : public Gtk::Box {
 public:
  TWriteFailureBar();

  // Shows the bar with `failure`, the system's message of the failed write.
  void ShowFailure(const std::string& failure);
  // A write succeeded: the bar goes.
  void Clear();

  const Gtk::Label& Text() const { return text_; }

 private:
  Glib::RefPtr<Gtk::CssProvider> css_;
  Gtk::Label text_;
};
