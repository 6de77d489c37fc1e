/*
 * Puts child widgets where a model of controls says they belong. GTK's allocation writes the new
 * size into the model, AlignControls moves the controls within it, and each widget is then
 * allocated at its control's bounds, below that control's bars. Changes between allocations go
 * through Realign, which aligns the model at once and queues an allocation for the widgets to
 * follow. Children, bars and popovers are kept as plain pointers, so each has to be taken off with
 * Remove before it is destroyed.
 */
#include "widgets/align_layout.h"

#include <gdkmm/texture.h>
#include <gtk/gtk.h>
#include <gtkmm/root.h>
#include <gtkmm/snapshot.h>

#include <algorithm>
#include <array>

#include "components/control.h"

namespace {

// How many layouts are allocating their children now: a layout aligned meanwhile is allocated
// in the same pass and need not ask for another.
int allocating = 0;

// The splitter's bar: a one-pixel black and white checkerboard, so that it shows on any background.
Glib::RefPtr<Gdk::Texture> CheckerTexture() {
  // Made once, at the first use. A pixel is white where x + y is odd: (0,0) is black, (1,0) and
  // (0,1) are white. As the size is even, repeated tiles join without a seam.
  static const Glib::RefPtr<Gdk::Texture> texture = [] {
    constexpr int Size = 8;
    std::array<guint8, Size * Size * 4> pixels{};
    for (int y = 0; y < Size; ++y) {
      for (int x = 0; x < Size; ++x) {
        const guint8 value = (x + y) % 2 ? 255 : 0;
        guint8* pixel = &pixels[static_cast<std::size_t>((y * Size + x) * 4)];
        pixel[0] = pixel[1] = pixel[2] = value;
        pixel[3] = 255;
      }
    }
    GBytes* bytes = g_bytes_new(pixels.data(), pixels.size());
    GdkTexture* made = gdk_memory_texture_new(Size, Size, GDK_MEMORY_R8G8B8A8, bytes, Size * 4);
    g_bytes_unref(bytes);
    return Glib::wrap(made);
  }();
  return texture;
}

}  // namespace

TAlignLayout::TAlignLayout(TControl& model) : model_(model) {
  set_overflow(Gtk::Overflow::HIDDEN);
}

TAlignLayout::~TAlignLayout() {
  // GTK expects a widget to unparent its children before it is finalized.
  for (const TChild& child : children_) child.widget->unparent();
  for (const TBar& bar : bars_) bar.widget->unparent();
  for (Gtk::Popover* popover : popovers_) popover->unparent();
}

void TAlignLayout::Add(TControl& control, Gtk::Widget& widget) {
  // The placement stored here is what ChildChanged later compares with.
  children_.push_back({&control, &widget, PlacementOf(control)});
  widget.set_parent(*this);
  queue_allocate();
}

void TAlignLayout::AddBar(TControl& control, Gtk::Widget& bar) {
  bars_.push_back({&control, &bar});
  bar.set_parent(*this);
  queue_allocate();
}

void TAlignLayout::Remove(Gtk::Widget& widget) {
  // The widget leaves whichever list holds it, so that later allocations and drawing no longer
  // reach its pointer.
  std::erase_if(children_, [&](const TChild& child) { return child.widget == &widget; });
  std::erase_if(bars_, [&](const TBar& bar) { return bar.widget == &widget; });
  std::erase(popovers_, &widget);
  widget.unparent();
}

void TAlignLayout::AddPopover(Gtk::Popover& popover) {
  popovers_.push_back(&popover);
  popover.set_parent(*this);
}

void TAlignLayout::Realign() {
  // Ends a nested call, should a change made while aligning lead back here.
  if (aligning_) return;
  aligning_ = true;
  AlignControls(model_, alignOrder_);
  aligning_ = false;
  if (allocating == 0) queue_allocate();
}

void TAlignLayout::ChildChanged(Gtk::Widget& widget) {
  const auto child = std::ranges::find(children_, &widget, &TChild::widget);
  if (child == children_.end()) return;
  const TPlacement placement = PlacementOf(*child->control);
  // A setting that leaves the placement as it was costs no new alignment.
  if (placement == child->placement) return;
  child->placement = placement;
  Realign();
}

void TAlignLayout::SetDragBar(std::optional<Gdk::Rectangle> bar) {
  dragBar_ = bar;
  // The bar takes no part in the placement, so drawing again is enough.
  queue_draw();
}

void TAlignLayout::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                 int& minimumBaseline, int& naturalBaseline) const {
  // Any size will do: the children follow it. The model's size is the one to start with.
  minimum = 0;
  natural = orientation == Gtk::Orientation::HORIZONTAL ? model_.Width() : model_.Height();
  minimumBaseline = naturalBaseline = -1;
}

void TAlignLayout::size_allocate_vfunc(int width, int height, int) {
  ++allocating;
  model_.SetBoundsByAlign(model_.Left(), model_.Top(), width, height);
  if (BeforeAligning) BeforeAligning();
  Realign();
  for (TChild& child : children_) Place(child, PlaceBars(*child.control));
  // GTK leaves it to the parent's allocation to present its popovers; without this they would not
  // follow the layout.
  for (Gtk::Popover* popover : popovers_) popover->present();
  --allocating;
}

void TAlignLayout::Place(TChild& child, int barsHeight) {
  const TControl& control = *child.control;
  const bool shown = control.Visible() && control.Width() > 0 && control.Height() > 0;
  if (child.widget->get_child_visible() != shown) SetShown(child, shown);
  if (!shown) return;
  // A widget gets at least its minimum size; what lies beyond its control's bounds is clipped
  // when drawing.
  int minimumWidth, minimumHeight, natural, baseline;
  child.widget->measure(Gtk::Orientation::HORIZONTAL, -1, minimumWidth, natural, baseline,
                        baseline);
  // The height is measured for the width the widget will really get, since wrapped content grows
  // taller as it gets narrower.
  child.widget->measure(Gtk::Orientation::VERTICAL, std::max(minimumWidth, control.Width()),
                        minimumHeight, natural, baseline, baseline);
  // For a control 100 by 50 at top 10, with bars of 20 and a minimum size of 120 by 25, the widget
  // gets 120 by 30 at top 30.
  child.widget->size_allocate(
      Gtk::Allocation(control.Left(), control.Top() + barsHeight,
                      std::max(minimumWidth, control.Width()),
                      std::max(minimumHeight, control.Height() - barsHeight)),
      -1);
}

int TAlignLayout::PlaceBars(const TControl& control) {
  // Each bar starts where the one before it ended: heights of 20 and 15 put the second bar at 20
  // and return 35.
  int height = 0;
  for (const TBar& bar : bars_)
    if (bar.control == &control) height += Place(bar, height);
  return height;
}

// A bar is never below its minimum width either; beyond its control's bounds it is clipped.
int TAlignLayout::Place(const TBar& bar, int top) {
  const TControl& control = *bar.control;
  const bool shown = control.Visible() && control.Width() > 0 && control.Height() > 0;
  if (bar.widget->get_child_visible() != shown) bar.widget->set_child_visible(shown);
  // The child visibility follows the control, while get_visible is the bar's own setting; a bar
  // hidden by either takes no height, and the control's widget gets the room.
  if (!shown || !bar.widget->get_visible()) return 0;
  int minimumWidth, minimumHeight, naturalHeight, baseline;
  bar.widget->measure(Gtk::Orientation::HORIZONTAL, -1, minimumWidth, naturalHeight, baseline,
                      baseline);
  const int width = std::max(minimumWidth, control.Width());
  bar.widget->measure(Gtk::Orientation::VERTICAL, width, minimumHeight, naturalHeight, baseline,
                      baseline);
  bar.widget->size_allocate(
      Gtk::Allocation(control.Left(), control.Top() + top, width, naturalHeight), -1);
  return naturalHeight;
}

// A control off the screen (a width of 0, say) loses the focus to another; when it comes back,
// the focus comes back with it, as if it had never gone.
void TAlignLayout::SetShown(TChild& child, bool shown) {
  Gtk::Widget* focus = get_root() ? get_root()->get_focus() : nullptr;
  // The focus has to be noted before the widget is hidden, because GTK then moves it elsewhere. It
  // may be the child itself or a widget deep inside it.
  if (!shown && focus && (focus == child.widget || focus->is_ancestor(*child.widget)))
    child.focusWhenShown = focus;
  child.widget->set_child_visible(shown);
  if (shown && child.focusWhenShown) {
    // Only after the child is visible again, as a widget off the screen cannot take the focus.
    child.focusWhenShown->grab_focus();
    child.focusWhenShown = nullptr;
  }
}

void TAlignLayout::SnapshotWithin(const TControl& control, Gtk::Widget& widget,
                                  const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
  snapshot->push_clip(
      Gdk::Rectangle(control.Left(), control.Top(), control.Width(), control.Height()));
  snapshot_child(widget, snapshot);
  snapshot->pop();
}

void TAlignLayout::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
  // What is drawn later lies on top: the children in the order they were added, then the bars,
  // then the drag bar.
  for (const TChild& child : children_) SnapshotWithin(*child.control, *child.widget, snapshot);
  for (const TBar& bar : bars_) SnapshotWithin(*bar.control, *bar.widget, snapshot);
  if (dragBar_) {
    // What is drawn up to the pop is one 8 by 8 tile, repeated from the bar's top-left corner
    // until the bar is filled.
    snapshot->push_repeat(*dragBar_, Gdk::Rectangle(dragBar_->get_x(), dragBar_->get_y(), 8, 8));
    snapshot->append_texture(CheckerTexture(),
                             Gdk::Rectangle(dragBar_->get_x(), dragBar_->get_y(), 8, 8));
    snapshot->pop();
  }
}

void RealignParentOf(Gtk::Widget& widget) {
  // The cast gives null for a missing parent as well as for one of another kind, and nothing
  // happens then. Only the direct parent is asked, not layouts further up.
  if (auto* layout = dynamic_cast<TAlignLayout*>(widget.get_parent())) layout->ChildChanged(widget);
}
