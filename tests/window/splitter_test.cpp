#include <X11/keysym.h>

#include "tests/window/main_window_fixture.h"
#include "tests/window/x_input.h"

namespace {

struct TDrag {
  int startWidth;
  int moveBy;
  int endWidth;
};

}  // namespace

class SplitterTest : public MainWindowTest {
 protected:
  void SetEditorWidth(int width) {
    Form().Memo1->SetWidth(width);
    ASSERT_EQ(Form().Splitter1->Left(), width);
  }
  // The pointer's x on the splitter.
  int OnSplitter() { return Form().Splitter1->Left() + 1; }
};

TEST_F(SplitterTest, OnlyTheBarMovesWhileTheButtonIsHeld) {
  TSplitter& splitter = *Form().Splitter1;
  splitter.MouseDown(OnSplitter());
  splitter.MouseMove(OnSplitter() - 100);
  EXPECT_EQ(Form().Memo1->Width(), 289);
  const auto bar = Form().Window().Layout().DragBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->get_x(), 189);
  EXPECT_EQ(bar->get_width(), 3);
  EXPECT_EQ(bar->get_height(), 303);

  splitter.MouseUp();
  EXPECT_FALSE(Form().Window().Layout().DragBar());
  EXPECT_EQ(Form().Memo1->Width(), 189);
  EXPECT_EQ(Form().Memo1->ExplicitWidth(), 189);
  EXPECT_EQ(splitter.Left(), 189);
  EXPECT_EQ(Form().Panel1->Left(), 192);
  EXPECT_EQ(Form().Panel1->Width(), 531 - 192);
}

TEST_F(SplitterTest, SnapsToZeroStopsAtTheClientWidthLessFourAndDragsOutAgain) {
  const TDrag drags[] = {
      {289, -287, 2},    // above MinSize: kept
      {289, -288, 0},    // at MinSize: snapped
      {289, -1000, 0},   // past the left edge
      {289, 1000, 527},  // the preview keeps one pixel
      {0, 150, 150},     // a collapsed editor comes back
  };
  TSplitter& splitter = *Form().Splitter1;
  for (const TDrag& drag : drags) {
    SCOPED_TRACE(drag.moveBy);
    SetEditorWidth(drag.startWidth);
    splitter.MouseDown(OnSplitter());
    splitter.MouseMove(OnSplitter() + drag.moveBy);
    splitter.MouseUp();
    EXPECT_EQ(Form().Memo1->Width(), drag.endWidth);
    EXPECT_EQ(splitter.Left(), drag.endWidth);
    EXPECT_EQ(Form().Panel1->Width(), 531 - 3 - drag.endWidth);
  }
}

TEST_F(SplitterTest, EscDuringTheDragLeavesTheWidth) {
  TSplitter& splitter = *Form().Splitter1;
  splitter.MouseDown(OnSplitter());
  splitter.MouseMove(OnSplitter() + 50);
  // The splitter takes the key: it goes no further than the window.
  FakeKey(Form().Window(), XK_Escape, {});
  ASSERT_TRUE(IterateUntil([&] { return !splitter.Dragging(); }));
  EXPECT_FALSE(Form().Window().Layout().DragBar());
  splitter.MouseMove(OnSplitter() + 80);
  splitter.MouseUp();
  EXPECT_EQ(Form().Memo1->Width(), 289);
  EXPECT_EQ(Form().Memo1->Text().substr(0, 6), "<html>");
}

TEST_F(SplitterTest, AMouseDragOnTheSplitterResizesTheEditor) {
  Gtk::Widget& strip = Form().Splitter1->Widget();
  FakeDrag(strip, 1, 100, -89);
  ASSERT_TRUE(IterateUntil([&] { return Form().Memo1->Width() != 289; }));
  // The pointer's position within its pixel may round either way.
  EXPECT_NEAR(Form().Memo1->Width(), 200, 1);
  EXPECT_EQ(Form().Splitter1->Left(), Form().Memo1->Width());
}

// Width 0 takes the editor off the screen and the focus with it; back, the editor has it again.
TEST_F(SplitterTest, ACollapsedEditorGetsTheFocusBackWhenItComesBack) {
  Editor().grab_focus();
  TSplitter& splitter = *Form().Splitter1;
  splitter.MouseDown(OnSplitter());
  splitter.MouseMove(-100);
  splitter.MouseUp();
  ASSERT_TRUE(IterateUntil([&] { return !Editor().get_mapped(); }));
  ASSERT_FALSE(Editor().has_focus());

  splitter.MouseDown(OnSplitter());
  splitter.MouseMove(OnSplitter() + 150);
  splitter.MouseUp();
  EXPECT_TRUE(IterateUntil([&] { return Editor().has_focus(); }, 2s));
}
