/*
 * Finds the control to the left of a splitter and computes its width during a drag. Start fixes
 * the pointer position, the width and the limits once; each MoveTo then works from those, so that
 * moves do not add up errors and the control itself is not resized here.
 */
#include "components/splitter_drag.h"

#include <algorithm>

#include "components/split_share.h"

namespace {

// A control aligned with margins holds the room of its margins too, so that the splitter beside
// it still finds it.
bool Contains(const TControl& control, int x, int y) {
  const bool withMargins = control.AlignWithMargins();
  const int marginLeft = withMargins ? control.Margins().Left() : 0;
  const int marginTop = withMargins ? control.Margins().Top() : 0;
  const int marginRight = withMargins ? control.Margins().Right() : 0;
  const int marginBottom = withMargins ? control.Margins().Bottom() : 0;
  // A collapsed control at 0 covers x = -1, the point tested for a splitter that also sits at 0,
  // so a drag can open it again.
  const int left = (control.Width() == 0 ? control.Left() - 1 : control.Left()) - marginLeft;
  const int right = control.Left() + control.Width() + marginRight;
  return x >= left && x < right && y >= control.Top() - marginTop &&
         y < control.Top() + control.Height() + marginBottom;
}

TControl* FindResizedControl(const TControl& splitter) {
  const TControl& parent = *splitter.Parent();
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* sibling = parent.Controls(i);
    // The first match in the parent's order is taken.
    if (sibling != &splitter && sibling->Visible() && sibling->Enabled() &&
        Contains(*sibling, splitter.Left() - 1, splitter.Top())) {
      return sibling;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<TSplitterDrag> TSplitterDrag::Start(const TControl& splitter, int x, int minSize) {
  if (!splitter.Parent()) return std::nullopt;
  TControl* resized = FindResizedControl(splitter);
  if (!resized) return std::nullopt;
  return TSplitterDrag(*resized, x, minSize, SplitRoom(*resized) - minSize);
}

TSplitterDrag::TSplitterDrag(TControl& resized, int x, int minSize, int maxSize)
    : resized_(&resized),
      downX_(x),
      downSize_(resized.Width()),
      minSize_(minSize),
      maxSize_(maxSize),
      newSize_(resized.Width()) {}

void TSplitterDrag::MoveTo(int x) {
  // The minimum is applied last, so it wins when the room leaves a smaller maximum. With width
  // 200, pressed at 205 and minimum 30, a move to 255 gives 250; a move to 20 gives 15, raised to
  // 30 and then snapped to 0.
  newSize_ = std::max(minSize_, std::min(downSize_ + x - downX_, maxSize_));
  if (newSize_ <= minSize_) newSize_ = 0;
}
