#pragma once

#include <gtkmm/popover.h>
#include <gtkmm/widget.h>

#include <optional>
#include <vector>

class TControl;

// Places the visible children of `parent` in its client area, as their alignment says: top,
// bottom, left and right ones in turn take their edge of the space left (in the order of their
// positions along it), client ones take what remains, the others stay where they are. A control
// aligned with margins keeps them free around itself; size constraints bind every control. The
// bounds are set through SetBoundsByAlign, so the explicit bounds stay. `order` is the order of the
// last alignment, updated here: two controls at the same place keep it, so a collapsed editor stays
// left of its splitter.
void AlignControls(TControl& parent, std::vector<TControl*>& order);

// The screen side of a control that holds others (the window, a panel): each child widget sits at
// its control's bounds, and a change of size aligns the children again.
class TAlignLayout : public Gtk::Widget {
 public:
  explicit TAlignLayout(TControl& model);
  ~TAlignLayout() override;

  // Children are added in stacking order: the first lies lowest. They are aligned when the
  // layout is next allocated, so add them once their controls hold their values.
  void Add(TControl& control, Gtk::Widget& widget);
  // Takes a child or a popover off.
  void Remove(Gtk::Widget& widget);
  // A popover shown over this layout; it stays parented here.
  void AddPopover(Gtk::Popover& popover);
  // A child's bounds, alignment or visibility changed.
  void Realign();
  // A bar over the children (a splitter's prospective position), or none.
  void SetDragBar(std::optional<Gdk::Rectangle> bar);
  std::optional<Gdk::Rectangle> DragBar() const { return dragBar_; }

 protected:
  void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                     int& minimumBaseline, int& naturalBaseline) const override;
  void size_allocate_vfunc(int width, int height, int baseline) override;
  void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

 private:
  struct TChild {
    TControl* control;
    Gtk::Widget* widget;
    // The widget in it that had the focus when it went off the screen.
    Gtk::Widget* focusWhenShown = nullptr;
  };

  void Place(TChild& child);
  void SetShown(TChild& child, bool shown);

  TControl& model_;
  std::vector<TChild> children_;
  std::vector<TControl*> alignOrder_;
  std::vector<Gtk::Popover*> popovers_;
  std::optional<Gdk::Rectangle> dragBar_;
  bool aligning_ = false;
};

// Has the layout that holds `widget`, if any, align its children again.
void RealignParentOf(Gtk::Widget& widget);
