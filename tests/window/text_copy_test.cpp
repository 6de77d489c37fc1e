/*
 * Checks that a snapshot of the edit control's text equals the text the control reports, whichever
 * way the buffer was changed. One test makes a chain of edits and compares after each. Another
 * edits the buffer while a copy is still being taken from the main loop, and the last sends key
 * presses to the main window.
 */
#include <X11/keysym.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "components/memo.h"
#include "tests/window/main_window_fixture.h"
#include "widgets/editor/gtk_edit_control.h"

namespace {

class TextCopyTest : public ::testing::Test {
 protected:
  TGtkEditControl control;
  // Built on `control`, so it is declared after it: members are constructed in this order and
  // destroyed in reverse.
  TMemo memo{nullptr, control};
};

TEST_F(TextCopyTest, FollowsEveryChangeOfTheBuffer) {
  auto buffer = control.View().get_buffer();
  struct TCase {
    const char* name;
    std::function<void()> change;
  };
  // The order matters, as each case starts from the text the one before left. Undo and redo act on
  // the deletion, and offset 3000 exists because the 1000 added lines hold at least 6 characters
  // each.
  const TCase cases[] = {
      {"the program's text", [&] { control.SetText("one\r\ntwo 刷新\r\nthree"); }},
      {"a paste whose line breaks become CR LF",
       [&] {
         buffer->place_cursor(buffer->get_iter_at_offset(5));
         buffer->insert_interactive_at_cursor("a\nb\rc");
       }},
      {"a selection deleted",
       [&] {
         buffer->select_range(buffer->get_iter_at_offset(2), buffer->get_iter_at_offset(12));
         buffer->erase_selection();
       }},
      {"undone", [&] { buffer->undo(); }},
      {"redone", [&] { buffer->redo(); }},
      {"lines added while repainting is held",
       [&] {
         TStringsUpdate update(memo.Lines());
         for (int i = 0; i < 1000; ++i) memo.Lines().Add("line " + std::to_string(i));
       }},
      {"a line far longer than the screen shows",
       [&] {
         buffer->place_cursor(buffer->end());
         buffer->insert_interactive_at_cursor(std::string(20000, 'y'));
       }},
      {"a large paste in the middle",
       [&] {
         buffer->place_cursor(buffer->get_iter_at_offset(3000));
         // The é is one character but two bytes in UTF-8, so byte and character counts differ
         // after this paste.
         buffer->insert_interactive_at_cursor(std::string(200000, 'x') + "é");
       }},
      {"everything cleared", [&] { memo.Lines().Clear(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(control.TextSnapshot().ToString(), control.Text());
  }
}

// The copy taken a slice at a time is the text as it stands when it ends, whatever changed in
// between, before or beyond the part copied so far.
TEST_F(TextCopyTest, TakenWhileIdleIsTheTextAtItsEnd) {
  std::string text;
  for (int i = 0; text.size() < 2000000; ++i) text += "line " + std::to_string(i) + " 刷新\r\n";
  control.SetText(text);
  auto buffer = control.View().get_buffer();
  std::optional<TTextSnapshot> copied;
  auto copy = control.TextSnapshotWhenIdle([&](TTextSnapshot snapshot) { copied = snapshot; });
  const std::function<void()> changes[] = {
      [&] { buffer->insert(buffer->begin(), "first\n"); },
      [&] { buffer->insert(buffer->end(), "last"); },
      [&] { buffer->erase(buffer->get_iter_at_offset(10), buffer->get_iter_at_offset(20)); },
      [&] {
        const int middle = buffer->get_char_count() / 2;
        buffer->insert(buffer->get_iter_at_offset(middle), "middle\n");
      },
  };
  // Each turn runs at most one main loop iteration without blocking, then makes the next change if
  // the copy is still going. Once the four changes are used up, the turns only drive the copy to
  // its end.
  for (std::size_t i = 0; copy->Copying(); ++i) {
    g_main_context_iteration(nullptr, FALSE);
    if (copy->Copying() && i < std::size(changes)) changes[i]();
  }
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->ToString(), control.Text());
  // Fails if the copy ended before a change was made, when the comparison above would prove
  // little.
  EXPECT_NE(control.Text(), text);
}

TEST_F(MainWindowTest, TheTextCopyFollowsTyping) {
  Form().Memo1->SetText("");
  for (unsigned key : {XK_a, XK_Return, XK_b, XK_BackSpace, XK_Left}) PressKey(key);
  PressKey(XK_c);
  PressKey(XK_z, {XK_Control_L});
  // The keys give "a\r\n" once b is erased, Left moves back before the line break, and c makes it
  // "ac\r\n". Only undoing the c brings "a\r\n" back.
  EXPECT_NE(Form().Memo1->Text().find("a\r\n"), std::string::npos);
  EXPECT_EQ(Form().EditControl().TextSnapshot().ToString(), Form().Memo1->Text());
}

}  // namespace
