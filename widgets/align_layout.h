#pragma once

#include <gtkmm/popover.h>
#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <vector>

#include "components/align_controls.h"

// The screen side of a control that holds others (the window, a panel): each child widget sits at
// its control's bounds, and a change of size aligns the children again.
class TAlignLayout : public Gtk::Widget {
 public:
  explicit TAlignLayout(TControl& model);
  ~TAlignLayout() override;

  // Children are added in stacking order: the first lies lowest. They are aligned when the
  // layout is next allocated, so add them once their controls hold their values.
  void Add(TControl& control, Gtk::Widget& widget);
  // A bar along the top of `control`'s bounds, as wide as them and as high as the bar asks for
  // that width. While it is visible, the control's widget has the rest of its bounds, so that
  // the bar hides none of it. The layout does not own the bar.
  void AddBar(TControl& control, Gtk::Widget& bar);
  // Takes a child, a bar or a popover off.
  void Remove(Gtk::Widget& widget);
  // A popover shown over this layout; it stays parented here.
  void AddPopover(Gtk::Popover& popover);
  // The children are aligned again.
  void Realign();
  // A setting of the child shown by `widget` changed: the children are aligned again if its
  // placement did.
  void ChildChanged(Gtk::Widget& widget);
  // A bar over the children (a splitter's prospective position), or none.
  void SetDragBar(std::optional<Gdk::Rectangle> bar);
  std::optional<Gdk::Rectangle> DragBar() const { return dragBar_; }

  // Run each time the layout is given its size, once the model holds it and before the children
  // are aligned to it: a child may take its part of the new size.
  std::function<void()> BeforeAligning;

 protected:
  void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                     int& minimumBaseline, int& naturalBaseline) const override;
  void size_allocate_vfunc(int width, int height, int baseline) override;
  void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

 private:
  struct TChild {
    TControl* control;
    Gtk::Widget* widget;
    // As the children were last aligned for.
    TPlacement placement;
    // The widget in it that had the focus when it went off the screen.
    Gtk::Widget* focusWhenShown = nullptr;
  };

  struct TBar {
    TControl* control;
    Gtk::Widget* widget;
  };

  // Places `child` below the height of its control's bars.
  void Place(TChild& child, int barsHeight);
  // Places the visible bars of `control` from the top of its bounds down; their height together.
  int PlaceBars(const TControl& control);
  // Places `bar` `top` pixels below its control's top; its height, 0 when it is not shown.
  int Place(const TBar& bar, int top);
  void SetShown(TChild& child, bool shown);
  // Draws `widget` within the bounds of `control`, so that nothing of it strays beyond them.
  void SnapshotWithin(const TControl& control, Gtk::Widget& widget,
                      const Glib::RefPtr<Gtk::Snapshot>& snapshot);

  TControl& model_;
  std::vector<TChild> children_;
  std::vector<TControl*> alignOrder_;
  std::vector<TBar> bars_;
  std::vector<Gtk::Popover*> popovers_;
  std::optional<Gdk::Rectangle> dragBar_;
  bool aligning_ = false;
};

// Tells the layout that holds `widget`, if any, that a setting of its control changed.
void RealignParentOf(Gtk::Widget& widget);
