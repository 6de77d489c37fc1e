#pragma once

#include <optional>

#include "components/splitter_drag.h"
#include "widgets/widget_control.h"

// The divider at the right edge of a left-aligned control: dragging it sets that control's
// width. While the button is held only a bar over the window marks the new place; the width is
// applied on release. A width at or below MinSize snaps to 0, and a collapsed control can be
// dragged out again.
class TSplitter : public TWidgetControl {
 public:
  explicit TSplitter(TComponent* owner);

  const char* ClassName() const override { return "TSplitter"; }

  int MinSize() const { return minSize_; }
  void SetMinSize(int minSize) {
    minSize_ = minSize;
    ShowPosition();
  }

  // The drag, with the pointer's x in the parent's client coordinates.
  void MouseDown(int x);
  void MouseMove(int x);
  void MouseUp();
  // Esc: the drag ends and the width stays.
  void CancelDrag();
  bool Dragging() const { return drag_.has_value(); }

 protected:
  void SettingsChanged() override;

 private:
  void ShowPosition();
  void ShowBar();

  int minSize_ = 30;
  std::optional<TSplitterDrag> drag_;
};
