#pragma once

#include <optional>

#include "components/control.h"

// The room a splitter divides between the control it resizes and the rest: the parent's client
// width less the widths of the other visible controls aligned left or right (the splitter itself
// among them). In the window it is the editor's width plus the preview's.
int SplitRoom(const TControl& resized);

// The editor's share of the split room, kept as the window's width changes, so that the editor and
// the preview grow and shrink together. The share is the one the user chose last; until then it is
// the share of the editor's explicit width (the one last set other than by the alignment: the
// user's, the design's or the state file's) in the room it was first given.
class TSplitShare {
 public:
  // `remembered` is the share chosen in an earlier run, if any; `fallback` the share of an editor
  // too wide for its first room (set in a wider window, say); `minSize` the
  // width the preview keeps at least, as a drag of the splitter leaves it.
  TSplitShare(std::optional<double> remembered, double fallback, int minSize);

  // The window is first shown, the editor in `room` as the window was designed (or read): the
  // share is the remembered one, or else that of the editor's explicit width in `room`; an
  // explicit width that leaves the preview less than `minSize` gives the fallback.
  void Start(const TControl& editor, int room);
  // The user chose the editor's width `width` in `room`: the share from now on.
  double Choose(int width, int room);
  // The width the editor gets in `room`: a width of the editor's other than the last one given
  // here was set since, in the room of then, and the share follows it. The editor's size
  // constraints bind the width. Before a start, the start is made in `room`.
  int Fit(const TControl& editor, int room);

  std::optional<double> Share() const { return share_; }

 private:
  int WidthFor(const TControl& editor, int room) const;

  std::optional<double> remembered_;
  double fallback_;
  int minSize_;
  std::optional<double> share_;
  // The width last given, and the room it was given for.
  int fitted_ = 0;
  int room_ = 0;
};
