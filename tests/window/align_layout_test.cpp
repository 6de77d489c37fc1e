/*
 * Turns on the editor's margins, then checks that layout, dragging the splitter and a height limit
 * all respect them.
 */
#include "widgets/align_layout.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/window/main_window_fixture.h"

TEST_F(MainWindowTest, TheEditorKeepsItsMarginsAndTheSplitterFollowsItsEdge) {
  TMemo& memo = *Form().Memo1;
  memo.SetAlignWithMargins(true);
  memo.Margins().SetRight(10);
  ASSERT_TRUE(IterateUntil(
      [&] { return Form().Splitter1->Widget().get_allocation().get_x() == 3 + 289 + 10; }));
  const Gtk::Allocation shown = Form().EditControl().Widget().get_allocation();
  EXPECT_EQ(std::tuple(shown.get_x(), shown.get_y(), shown.get_width(), shown.get_height()),
            std::tuple(3, 3, 289, 303 - 6));
  EXPECT_EQ(Form().Panel1->Left(), 3 + 289 + 10 + 3);
  // The splitter still finds the editor across the margin.
  Form().Splitter1->MouseDown(302);
  // The drag goes from 302 to 252, 50 pixels to the left, so the width falls from 289 to 239; the
  // margins are not part of it.
  Form().Splitter1->MouseMove(252);
  Form().Splitter1->MouseUp();
  EXPECT_EQ(memo.Width(), 239);

  memo.Constraints().SetMaxHeight(100);
  EXPECT_TRUE(IterateUntil(
      [&] { return Form().EditControl().Widget().get_allocation().get_height() == 100; }));
}
