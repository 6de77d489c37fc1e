/*
 * Every change in the range or the value of either adjustment hands both bars the place they
 * already have, which makes GTK place their sliders anew.
 */
#include "widgets/editor/scroll_bar_repair.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/scrollbar.h>

namespace {

// A bar that is not shown has no place to keep.
void PlaceAgain(Gtk::Widget& bar) {
  // Nothing moves, as the allocation is the bar's own; -1 means no baseline.
  if (bar.get_mapped()) bar.size_allocate(bar.get_allocation(), -1);
}

}  // namespace

TScrollBarRepair::TScrollBarRepair(Gtk::ScrolledWindow& scroller) : scroller_(scroller) {
  for (const auto& adjustment : {scroller.get_hadjustment(), scroller.get_vadjustment()}) {
    adjustment->signal_changed().connect([this] { PlaceBars(); });
    adjustment->signal_value_changed().connect([this] { PlaceBars(); });
  }
}

void TScrollBarRepair::PlaceBars() {
  PlaceAgain(*scroller_.get_hscrollbar());
  PlaceAgain(*scroller_.get_vscrollbar());
}
