#include "components/splitter_drag.h"

#include <gtest/gtest.h>

#include <optional>

#include "split_window.h"

namespace {

// A drag on the splitter by `moveBy` pixels; the editor's width it ends with, set and aligned as
// the window does on release.
int Drag(TSplitWindow& w, int moveBy) {
  const int x = w.splitter.Left() + 1;
  std::optional<TSplitterDrag> drag = TSplitterDrag::Start(w.splitter, x, 1);
  if (!drag) return -1;
  drag->MoveTo(x + moveBy);
  drag->Resized().SetWidth(drag->NewSize());
  w.Align();
  return w.editor.Width();
}

TEST(SplitterDrag, SnapsToZeroStopsAtTheClientWidthLessFourAndDragsOutAgain) {
  const struct {
    int startWidth;
    int moveBy;
    int endWidth;
  } drags[] = {
      {289, -287, 2},    // above MinSize: kept
      {289, -288, 0},    // at MinSize: snapped
      {289, -1000, 0},   // past the left edge
      {289, 1000, 527},  // the preview keeps one pixel
      {0, 150, 150},     // a collapsed editor comes back
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.moveBy);
    TSplitWindow w;
    w.editor.SetWidth(d.startWidth);
    w.Align();
    ASSERT_EQ(w.splitter.Left(), d.startWidth);
    EXPECT_EQ(Drag(w, d.moveBy), d.endWidth);
    EXPECT_EQ(w.splitter.Left(), d.endWidth);
    EXPECT_EQ(w.panel.Width(), 531 - 3 - d.endWidth);
  }
}

TEST(SplitterDrag, AWidthJustAboveMinSizeIsKept) {
  TSplitWindow w;
  std::optional<TSplitterDrag> drag = TSplitterDrag::Start(w.splitter, 290, 30);
  ASSERT_TRUE(drag);
  EXPECT_EQ(&drag->Resized(), &w.editor);
  drag->MoveTo(290 - 289 + 31);
  EXPECT_EQ(drag->NewSize(), 31);
  drag->MoveTo(290 - 289 + 30);
  EXPECT_EQ(drag->NewSize(), 0);
}

TEST(SplitterDrag, FindsTheEditorAcrossItsMarginsButNoHiddenOrDisabledOne) {
  TSplitWindow w;
  w.editor.SetAlignWithMargins(true);
  w.editor.Margins().SetRight(10);
  w.Align();
  ASSERT_EQ(w.splitter.Left(), 3 + 289 + 10);
  std::optional<TSplitterDrag> drag = TSplitterDrag::Start(w.splitter, 303, 1);
  ASSERT_TRUE(drag);
  EXPECT_EQ(&drag->Resized(), &w.editor);

  w.editor.SetEnabled(false);
  EXPECT_FALSE(TSplitterDrag::Start(w.splitter, 303, 1));
  w.editor.SetEnabled(true);
  w.editor.SetVisible(false);  // where it stood, not aligned away
  EXPECT_FALSE(TSplitterDrag::Start(w.splitter, 303, 1));
}

}  // namespace
