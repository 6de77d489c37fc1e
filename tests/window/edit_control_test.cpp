#include <stdexcept>
#include <string>

#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"
#include "tests/unit/editor_fixture.h"
#include "tests/window/edit_control_fixture.h"
#include "tests/window/main_window_fixture.h"
#include "widgets/editor/gtk_edit_control.h"

namespace {

class EditControlTest : public TEditControlFixture {};

}  // namespace

TEST_F(EditControlTest, EveryLineBreakThatComesInBecomesCrLf) {
  for (auto [inserted, held] : {
           std::pair{"a\nb", "a\r\nb"},
           {"a\rb", "a\r\nb"},
           {"a\r\nb", "a\r\nb"},
           {"\n\n", "\r\n\r\n"},
           {"\r\r\n", "\r\n\r\n"},
           {"a\n\rb", "a\r\n\r\nb"},
           {"end\r", "end\r\n"},
       }) {
    SCOPED_TRACE(inserted);
    // As pasted at the cursor, and as set by the program.
    control.SetText("");
    Type(inserted);
    EXPECT_EQ(control.Text(), held);
    control.SetText(inserted);
    EXPECT_EQ(control.Text(), held);
  }
  // The cursor ends up after what was pasted, as after any paste.
  control.SetText("xy");
  auto buffer = control.View().get_buffer();
  buffer->place_cursor(buffer->get_iter_at_offset(1));
  buffer->insert_interactive_at_cursor("1\n2");
  buffer->insert_interactive_at_cursor("3");
  EXPECT_EQ(control.Text(), "x1\r\n23y");
}

TEST_F(EditControlTest, LinesAreSplitAtCrLfAndHeldAppendsAreReadBack) {
  control.SetText("one\r\ntwo\r\n");
  ASSERT_EQ(control.LineCount(), 3);
  EXPECT_EQ(control.Line(0), "one");
  EXPECT_EQ(control.Line(1), "two");
  EXPECT_EQ(control.Line(2), "");

  control.HoldRepaint();
  control.Append("three\r\n");
  control.Append("four\r\n");
  EXPECT_EQ(control.LineCount(), 5);
  EXPECT_EQ(control.Line(3), "four");
  control.ResumeRepaint();
  EXPECT_EQ(control.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST_F(EditControlTest, ScrollBarsDecideWhetherLinesWrap) {
  struct TCase {
    TScrollStyle scrollBars;
    bool wordWrap;
    Gtk::PolicyType horizontal, vertical;
    Gtk::WrapMode wrap;
  };
  using enum Gtk::PolicyType;
  const TCase cases[] = {
      {ssNone, true, EXTERNAL, EXTERNAL, Gtk::WrapMode::WORD_CHAR},
      {ssVertical, true, EXTERNAL, ALWAYS, Gtk::WrapMode::WORD_CHAR},
      {ssHorizontal, true, ALWAYS, EXTERNAL, Gtk::WrapMode::NONE},
      {ssBoth, true, ALWAYS, ALWAYS, Gtk::WrapMode::NONE},
      {ssVertical, false, EXTERNAL, ALWAYS, Gtk::WrapMode::NONE},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scrollBars);
    memo.SetScrollBars(c.scrollBars);
    memo.SetWordWrap(c.wordWrap);
    Gtk::PolicyType horizontal, vertical;
    control.Widget().get_policy(horizontal, vertical);
    EXPECT_EQ(horizontal, c.horizontal);
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_EQ(control.View().get_wrap_mode(), c.wrap);
  }
}

TEST_F(EditControlTest, TabsReadOnlyAndFontReachTheView) {
  memo.SetWantTabs(true);
  memo.SetReadOnly(true);
  memo.Font().SetName("DejaVu Serif");
  memo.Font().SetHeight(-20);
  memo.Font().SetStyle({fsBold, fsItalic});
  EXPECT_TRUE(control.View().get_accepts_tab());
  EXPECT_FALSE(control.View().get_editable());
  const Pango::FontDescription font = control.View().get_pango_context()->get_font_description();
  EXPECT_EQ(font.get_family(), "DejaVu Serif");
  EXPECT_EQ(font.get_size(), 20 * PANGO_SCALE);
  EXPECT_EQ(font.get_weight(), Pango::Weight::BOLD);
  EXPECT_EQ(font.get_style(), Pango::Style::ITALIC);
}

TEST_F(MainWindowTest, APositiveFontHeightIsTheWholeLineLeadingIncluded) {
  Form().Memo1->Font().SetHeight(20);
  auto size = [&] { return Editor().get_pango_context()->get_font_description().get_size(); };
  ASSERT_TRUE(IterateUntil([&] { return size() != 13 * PANGO_SCALE; }));
  EXPECT_LT(size(), 20 * PANGO_SCALE);
  EXPECT_GT(size(), 14 * PANGO_SCALE);
}

TEST_F(EditControlTest, ALargeTextIsStoredAsTheMemoryControlStoresIt) {
  // Lines of many lengths, some longer than the pieces the buffer is read in, some empty, some
  // outside ASCII, over several megabytes.
  std::string lines;
  for (int i = 0; lines.size() < (5 << 20); ++i) {
    const std::size_t length = i % 1000 == 999 ? 1500000 : i % 3 == 0 ? 0 : 100;
    lines += std::string(length, static_cast<char>('a' + i % 26)) + (i % 5 == 0 ? "刷新" : "");
    lines += "\r\n";
  }
  for (const std::string& text : {lines, lines + "last", lines + "\r\n"}) {
    TMemoryEditControl memory;
    TMemo memoryMemo(nullptr, memory);
    memoryMemo.SetName("Memo1");
    memory.SetText(text);
    memo.SetName("Memo1");
    control.SetText(text);
    EXPECT_EQ(WriteStream(memo), WriteStream(memoryMemo));
  }
}

// A visit that fails (a write that stops short, a comparison that finds a difference) ends the
// reading: its error reaches the caller, and no slice is visited after it.
TEST_F(EditControlTest, AVisitThatFailsEndsTheReadingOfTheText) {
  std::string text;
  for (int i = 0; text.size() < (8 << 20); ++i) text += "line " + std::to_string(i) + "\r\n";
  control.SetText(text);
  for (const int failing : {1, 2, 3}) {
    SCOPED_TRACE(failing);
    std::string visited;
    int visits = 0;
    EXPECT_THROW(control.VisitText([&](std::string_view slice) {
      visited += slice;
      if (++visits == failing) throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    EXPECT_EQ(visits, failing);
    EXPECT_TRUE(text.starts_with(visited));
    EXPECT_LT(visited.size(), text.size());
  }
  std::string visited;
  control.VisitText([&](std::string_view slice) { visited += slice; });
  EXPECT_EQ(visited, text);
}

TEST_F(EditControlTest, StoredLinesComeBackWithEveryLineBreakCrLf) {
  // Enough plain lines to fill pieces of their own before and after those that hold a CR or LF.
  TMemoryEditControl memory;
  TMemo stored(nullptr, memory);
  stored.SetName("Memo1");
  std::string plain;
  for (int i = 0; i < 20000; ++i) plain += "line " + std::to_string(i) + "\r\n";
  memory.SetText(plain + "a\nb\r\nc\rd\r\n" + plain);
  TMemoryStream stream(WriteStream(stored));
  ReadComponentStream(stream, memo);
  EXPECT_EQ(control.Text(), plain + "a\r\nb\r\nc\r\nd\r\n" + plain);
  EXPECT_EQ(control.LineCount(), 40005);
}

TEST_F(EditControlTest, ArrowsOnALongLineMoveByGraphemesAndOverWholeLineBreaks) {
  // Line 1 starts at offset 2 of the buffer, after "x" and its line break (LF there); an e with a
  // combining accent stands at 2002 and 2003. The lines run on, unwrapped, as they do in the
  // window.
  memo.SetScrollBars(ssBoth);
  control.SetText("x\r\n" + std::string(2000, 'a') + "e\xCC\x81" + "b\r\ny");
  auto buffer = control.View().get_buffer();
  auto move = [&](int from, int count, bool extend = false) {
    if (from >= 0) buffer->place_cursor(buffer->get_iter_at_offset(from));
    g_signal_emit_by_name(control.View().gobj(), "move-cursor", GTK_MOVEMENT_VISUAL_POSITIONS,
                          count, extend);
    return std::pair(buffer->get_insert()->get_iter().get_offset(),
                     buffer->get_selection_bound()->get_iter().get_offset());
  };
  EXPECT_EQ(move(2, -1).first, 1);  // before the line break
  EXPECT_EQ(move(2002, 1).first, 2004);
  EXPECT_EQ(move(2004, -1).first, 2002);
  EXPECT_EQ(move(2005, 1).first, 2006);  // from the line's end over its line break
  EXPECT_EQ(move(2, 2, true), std::pair(4, 2));
  // Without Shift a selection collapses to its end on the side of the movement.
  EXPECT_EQ(move(-1, -1), std::pair(2, 2));
}
