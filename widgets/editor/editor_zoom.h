#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

#include "components/zoom_steps.h"

// The editor's zoom: its text drawn at a factor of the memo's font size, on top of the memo's
// font view, so that the memo's own font (and with it the state file) stays as it is.
class TEditorZoom {
 public:
  explicit TEditorZoom(Gtk::TextView& view);

  void Show(double zoom);
  // The drawn size changed.
  std::function<void()> OnChange;

 private:
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string shownCss_;
};
