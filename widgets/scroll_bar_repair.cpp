#include "widgets/scroll_bar_repair.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/scrollbar.h>

namespace {

// Every part of a bar (range, trough, slider) keeps a drawing of its own.
void QueueDrawAll(Gtk::Widget& widget) {
  widget.queue_draw();
  for (Gtk::Widget* child = widget.get_first_child(); child; child = child->get_next_sibling()) {
    QueueDrawAll(*child);
  }
}

}  // namespace

TScrollBarRepair::TScrollBarRepair(Gtk::ScrolledWindow& scroller) : scroller_(scroller) {
  for (const auto& adjustment : {scroller.get_hadjustment(), scroller.get_vadjustment()}) {
    adjustment->signal_changed().connect([this] { ArmRedraw(); });
    adjustment->signal_value_changed().connect([this] { ArmRedraw(); });
  }
}

TScrollBarRepair::~TScrollBarRepair() {
  Disarm();
}

// The redraw waits for the end of the frame that moved the slider: queued before that frame is
// drawn, the faulty drawing itself would use it up.
void TScrollBarRepair::ArmRedraw() {
  if (afterPaint_ != 0) return;
  clock_ = scroller_.get_frame_clock();
  if (!clock_) return;
  afterPaint_ = g_signal_connect_swapped(clock_->gobj(), "after-paint",
                                         G_CALLBACK(+[](TScrollBarRepair* self) {
                                           self->Disarm();
                                           self->RedrawBars();
                                         }),
                                         this);
}

void TScrollBarRepair::Disarm() {
  if (afterPaint_ != 0) g_signal_handler_disconnect(clock_->gobj(), afterPaint_);
  afterPaint_ = 0;
  clock_.reset();
}

void TScrollBarRepair::RedrawBars() {
  QueueDrawAll(*scroller_.get_hscrollbar());
  QueueDrawAll(*scroller_.get_vscrollbar());
}
