#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <string_view>
#include <vector>

// A pane of the window that zooms: the part of the window it covers, the key its zoom is kept
// under in the user's preferences, and how it shows a zoom.
struct TZoomablePane {
  Gtk::Widget& frame;
  std::string_view key;
  std::function<void(double zoom)> show;
};

enum class TZoomStep { In, Out, Normal };

// Each pane's own zoom, kept in the user's preferences (not in the state file) for the next start.
class TPaneZoom {
 public:
  // Shows each pane at the zoom kept for it.
  explicit TPaneZoom(std::vector<TZoomablePane> panes);

  // Steps the zoom of the pane that holds `focus`; a focus outside every pane changes nothing.
  void Step(const Gtk::Widget* focus, TZoomStep step);

 private:
  std::vector<TZoomablePane> panes_;
};
