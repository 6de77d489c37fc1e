#include "widgets/align_layout.h"

#include <gdkmm/texture.h>
#include <gtk/gtk.h>
#include <gtkmm/root.h>
#include <gtkmm/snapshot.h>

#include <algorithm>
#include <array>

#include "components/control.h"

namespace {

struct TSpace {
  int left, top, right, bottom;
};

// The room a control keeps around itself: its margins when it is aligned with them.
TSpace MarginsOf(const TControl& c) {
  if (!c.AlignWithMargins()) return {0, 0, 0, 0};
  const TMargins& m = c.Margins();
  return {m.Left(), m.Top(), m.Right(), m.Bottom()};
}

// A constraint of 0 sets no limit.
int Constrained(int size, int minimum, int maximum) {
  if (maximum > 0) size = std::min(size, maximum);
  return std::max(size, minimum);
}
int ConstrainedWidth(const TControl& c, int width) {
  return Constrained(width, c.Constraints().MinWidth(), c.Constraints().MaxWidth());
}
int ConstrainedHeight(const TControl& c, int height) {
  return Constrained(height, c.Constraints().MinHeight(), c.Constraints().MaxHeight());
}

int Extent(int from, int to) {
  return std::max(0, to - from);
}

// Where a control stands along the edge it is aligned to (the one nearer the edge goes first),
// and how it is placed in the space left, with its margins `m`, taking its part of the space.
struct TAlignRule {
  TAlign align;
  int (*order)(const TControl&);
  void (*place)(TControl&, TSpace&, const TSpace& m);
};

int NoOrder(const TControl&) {
  return 0;
}

// Controls that are not aligned keep their own place; only their constraints bind them.
void KeepPlace(TControl& c, TSpace&, const TSpace&) {
  c.SetBoundsByAlign(c.Left(), c.Top(), ConstrainedWidth(c, c.Width()),
                     ConstrainedHeight(c, c.Height()));
}

constexpr TAlignRule AlignRules[] = {
    {alTop, [](const TControl& c) { return c.Top(); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, Extent(s.left + m.left, s.right - m.right));
       const int height = ConstrainedHeight(c, c.Height());
       c.SetBoundsByAlign(s.left + m.left, s.top + m.top, width, height);
       s.top += m.top + height + m.bottom;
     }},
    {alBottom, [](const TControl& c) { return -(c.Top() + c.Height()); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, Extent(s.left + m.left, s.right - m.right));
       const int height = ConstrainedHeight(c, c.Height());
       c.SetBoundsByAlign(s.left + m.left, s.bottom - m.bottom - height, width, height);
       s.bottom -= m.top + height + m.bottom;
     }},
    {alLeft, [](const TControl& c) { return c.Left(); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, c.Width());
       const int height = ConstrainedHeight(c, Extent(s.top + m.top, s.bottom - m.bottom));
       c.SetBoundsByAlign(s.left + m.left, s.top + m.top, width, height);
       s.left += m.left + width + m.right;
     }},
    {alRight, [](const TControl& c) { return -(c.Left() + c.Width()); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, c.Width());
       const int height = ConstrainedHeight(c, Extent(s.top + m.top, s.bottom - m.bottom));
       c.SetBoundsByAlign(s.right - m.right - width, s.top + m.top, width, height);
       s.right -= m.left + width + m.right;
     }},
    {alClient, NoOrder,
     [](TControl& c, TSpace& s, const TSpace& m) {
       c.SetBoundsByAlign(s.left + m.left, s.top + m.top,
                          ConstrainedWidth(c, Extent(s.left + m.left, s.right - m.right)),
                          ConstrainedHeight(c, Extent(s.top + m.top, s.bottom - m.bottom)));
     }},
    {alNone, NoOrder, KeepPlace},
    {alCustom, NoOrder, KeepPlace},
};

// Brings `order` up to date with the parent's children: gone ones leave, new ones join at the end.
void FollowChildren(const TControl& parent, std::vector<TControl*>& order) {
  std::erase_if(order, [&](const TControl* child) { return child->Parent() != &parent; });
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (std::ranges::find(order, parent.Controls(i)) == order.end()) {
      order.push_back(parent.Controls(i));
    }
  }
}

// How many layouts are allocating their children now: a layout aligned meanwhile is allocated
// in the same pass and need not ask for another.
int allocating = 0;

// The splitter's bar: a one-pixel black and white checkerboard, so that it shows on any background.
Glib::RefPtr<Gdk::Texture> CheckerTexture() {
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

void AlignControls(TControl& parent, std::vector<TControl*>& order) {
  FollowChildren(parent, order);
  TSpace space{0, 0, parent.ClientWidth(), parent.ClientHeight()};
  for (const TAlignRule& rule : AlignRules) {
    // The controls of this alignment are sorted among themselves, in the places they hold.
    std::vector<std::size_t> places;
    std::vector<TControl*> aligned;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i]->Align() != rule.align) continue;
      places.push_back(i);
      aligned.push_back(order[i]);
    }
    std::ranges::stable_sort(aligned, [&](const TControl* a, const TControl* b) {
      return rule.order(*a) < rule.order(*b);
    });
    for (std::size_t i = 0; i < places.size(); ++i) order[places[i]] = aligned[i];
    for (TControl* child : aligned) {
      if (child->Visible()) rule.place(*child, space, MarginsOf(*child));
    }
  }
}

TAlignLayout::TAlignLayout(TControl& model) : model_(model) {
  set_overflow(Gtk::Overflow::HIDDEN);
}

TAlignLayout::~TAlignLayout() {
  for (const TChild& child : children_) child.widget->unparent();
  for (Gtk::Popover* popover : popovers_) popover->unparent();
}

void TAlignLayout::Add(TControl& control, Gtk::Widget& widget) {
  children_.push_back({&control, &widget});
  widget.set_parent(*this);
  queue_allocate();
}

void TAlignLayout::Remove(Gtk::Widget& widget) {
  std::erase_if(children_, [&](const TChild& child) { return child.widget == &widget; });
  std::erase(popovers_, &widget);
  widget.unparent();
}

void TAlignLayout::AddPopover(Gtk::Popover& popover) {
  popovers_.push_back(&popover);
  popover.set_parent(*this);
}

void TAlignLayout::Realign() {
  if (aligning_) return;
  aligning_ = true;
  AlignControls(model_, alignOrder_);
  aligning_ = false;
  if (allocating == 0) queue_allocate();
}

void TAlignLayout::SetDragBar(std::optional<Gdk::Rectangle> bar) {
  dragBar_ = bar;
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
  Realign();
  for (TChild& child : children_) Place(child);
  for (Gtk::Popover* popover : popovers_) popover->present();
  --allocating;
}

void TAlignLayout::Place(TChild& child) {
  const TControl& control = *child.control;
  const bool shown = control.Visible() && control.Width() > 0 && control.Height() > 0;
  if (child.widget->get_child_visible() != shown) SetShown(child, shown);
  if (!shown) return;
  // A widget gets at least its minimum size; what lies beyond its control's bounds is clipped
  // when drawing.
  int minimumWidth, minimumHeight, natural, baseline;
  child.widget->measure(Gtk::Orientation::HORIZONTAL, -1, minimumWidth, natural, baseline,
                        baseline);
  child.widget->measure(Gtk::Orientation::VERTICAL, std::max(minimumWidth, control.Width()),
                        minimumHeight, natural, baseline, baseline);
  child.widget->size_allocate(
      Gtk::Allocation(control.Left(), control.Top(), std::max(minimumWidth, control.Width()),
                      std::max(minimumHeight, control.Height())),
      -1);
}

// A control off the screen (a width of 0, say) loses the focus to another; when it comes back,
// the focus comes back with it, as if it had never gone.
void TAlignLayout::SetShown(TChild& child, bool shown) {
  Gtk::Widget* focus = get_root() ? get_root()->get_focus() : nullptr;
  if (!shown && focus && (focus == child.widget || focus->is_ancestor(*child.widget)))
    child.focusWhenShown = focus;
  child.widget->set_child_visible(shown);
  if (shown && child.focusWhenShown) {
    child.focusWhenShown->grab_focus();
    child.focusWhenShown = nullptr;
  }
}

void TAlignLayout::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
  for (const TChild& child : children_) {
    const TControl& control = *child.control;
    snapshot->push_clip(
        Gdk::Rectangle(control.Left(), control.Top(), control.Width(), control.Height()));
    snapshot_child(*child.widget, snapshot);
    snapshot->pop();
  }
  if (dragBar_) {
    snapshot->push_repeat(*dragBar_, Gdk::Rectangle(dragBar_->get_x(), dragBar_->get_y(), 8, 8));
    snapshot->append_texture(CheckerTexture(),
                             Gdk::Rectangle(dragBar_->get_x(), dragBar_->get_y(), 8, 8));
    snapshot->pop();
  }
}

void RealignParentOf(Gtk::Widget& widget) {
  if (auto* layout = dynamic_cast<TAlignLayout*>(widget.get_parent())) layout->Realign();
}
