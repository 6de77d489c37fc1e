/*
 * Turns an editor width into a share of the split room and back. Fit is the repeated step: it
 * starts the share if there is none, takes in a width set since the last call, then works out the
 * width for the new room.
 */
#include "components/split_share.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsShare(double share) {
  return std::isfinite(share) && share >= 0 && share <= 1;
}

double ShareOf(int width, int room, double fallback) {
  // Without room there is nothing to divide by, so the fallback stands in.
  return room > 0 ? std::clamp(static_cast<double>(width) / room, 0.0, 1.0) : fallback;
}

}  // namespace

int SplitRoom(const TControl& resized) {
  const TControl* parent = resized.Parent();
  if (!parent) return resized.Width();
  int taken = 0;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* sibling = parent->Controls(i);
    if (sibling->Visible() && (sibling->Align() == alLeft || sibling->Align() == alRight)) {
      taken += sibling->Width();
    }
  }
  // The loop counted the resized control as well, so its width is added back: 1000 less 605
  // (editor 600, splitter 5) plus 600 gives 995.
  return parent->ClientWidth() - taken + resized.Width();
}

TSplitShare::TSplitShare(std::optional<double> remembered, double fallback, int minSize)
    : remembered_(remembered && IsShare(*remembered) ? remembered : std::nullopt),
      fallback_(fallback),
      minSize_(minSize) {}

void TSplitShare::Start(const TControl& editor, int room) {
  const int chosen = editor.ExplicitWidth();
  const bool fits = chosen <= room - minSize_;
  share_ = remembered_ ? *remembered_ : fits ? ShareOf(chosen, room, fallback_) : fallback_;
  fitted_ = editor.Width();
  room_ = room;
}

double TSplitShare::Choose(int width, int room) {
  share_ = ShareOf(width, room, fallback_);
  fitted_ = width;
  room_ = room;
  return *share_;
}

int TSplitShare::Fit(const TControl& editor, int room) {
  if (!share_) {
    Start(editor, room);
  } else if (editor.Width() != fitted_) {
    // The changed width is measured against the earlier room: 300 set in 600 is a half, which
    // becomes 400 in a room of 800.
    share_ = ShareOf(editor.Width(), room_, fallback_);
  }
  // The editor must really get this width, since a different one at the next call counts as a new
  // choice.
  fitted_ = WidthFor(editor, room);
  room_ = room;
  return fitted_;
}

// The preview keeps at least `minSize_`, as after a drag to the far right; then the editor's own
// constraints, as its parent's alignment applies them.
int TSplitShare::WidthFor(const TControl& editor, int room) const {
  // Never below 0, because clamp needs its upper bound at or above its lower one.
  const int widest = std::max(0, room - minSize_);
  int width = std::clamp(static_cast<int>(std::lround(*share_ * room)), 0, widest);
  const TSizeConstraints& limits = editor.Constraints();
  if (limits.MaxWidth() > 0) width = std::min(width, limits.MaxWidth());
  // Applied last, so the minimum wins over the maximum and over the preview's least width.
  return std::max(width, limits.MinWidth());
}
