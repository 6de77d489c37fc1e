#pragma once

#include <optional>

#include "components/control.h"

// A drag of a splitter, the arithmetic of it: the control it resizes, found when the button goes
// down, and the width that control gets as the pointer moves. Positions are in the parent's client
// coordinates.
class TSplitterDrag {
 public:
  // The drag that the button starts at `x` on `splitter`: it resizes the visible, enabled sibling
  // that holds the point one pixel left of the splitter's top-left corner (one of width 0 counts
  // as one pixel wide to its left); none when there is no such sibling. The width it can get
  // ranges from `minSize` to the parent's client width less `minSize` and the widths of the other
  // left- and right-aligned controls.
  static std::optional<TSplitterDrag> Start(const TControl& splitter, int x, int minSize);

  // The pointer is at `x`: the width follows it within the range, and snaps to 0 at or below
  // `minSize` (the splitter's AutoSnap, always on here).
  void MoveTo(int x);

  TControl& Resized() const { return *resized_; }
  // The width the control gets when the button comes up.
  int NewSize() const { return newSize_; }

 private:
  TSplitterDrag(TControl& resized, int x, int minSize, int maxSize);

  TControl* resized_;
  int downX_;
  int downSize_;
  int minSize_;
  int maxSize_;
  int newSize_;
};
