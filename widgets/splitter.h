#pragma once

#include <functional>
#include <optional>

#include "components/splitter_drag.h"
#include "widgets/widget_control.h"

// The divider at the right edge of a left-aligned control: dragging it sets that control's
// width. While the button is held only a bar over the window marks the new place; the width is
// applied on release. A width at or below MinSize snaps to 0, and a collapsed control can be
// dragged out again. By keyboard: TakeFocus gives the splitter the focus, which it holds only for
// that (it is no stop of Tab); then Left and Right move it, Home and End to its ends, Enter gives
// the focus back to where it came from and Escape does too, with the width it had then.
class TSplitter : public TWidgetControl {
 public:
  explicit TSplitter(TComponent* owner);
  ~TSplitter() override;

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

  // The keyboard: the focus comes to the splitter, and goes back with Enter or Escape.
  void TakeFocus();
  // The splitter moves by `dx` pixels, within a drag's range and with its snap.
  void MoveBy(int dx);
  // Gives the focus back to where it came from; `keep` false puts the width back too.
  void GiveFocusBack(bool keep);

  // The user moved the splitter, with the mouse or the keys.
  std::function<void()> OnMoved;

 protected:
  void SettingsChanged() override;

 private:
  // The user's move: `resized` gets `width`, if that is another.
  void Resize(TControl& resized, int width);
  void SetFocusBefore(GtkWidget* widget);
  // Gives the focus back to where it was when the splitter took it.
  void FocusBefore();
  void ShowPosition();
  void ShowBar();

  int minSize_ = 30;
  std::optional<TSplitterDrag> drag_;
  // Where the focus was, and the width, when the splitter took the focus.
  // The widget is watched, and forgotten when it goes.
  GtkWidget* focusBefore_ = nullptr;
  int widthBefore_ = 0;
};
