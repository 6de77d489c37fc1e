#include <gtkmm/textview.h>

#include <functional>
#include <memory>

#include "components/memo.h"
#include "tests/window/main_window_fixture.h"
#include "widgets/editor/gtk_edit_control.h"
#include "widgets/editor/soft_breaks.h"

namespace {

// An editor whose text holds one line far longer than GTK lays out at the speed of typing.
class LongLineTest : public ::testing::Test {
 protected:
  LongLineTest() {
    memo.SetScrollBars(ssBoth);
    control.ShowSettings(memo);
    for (int i = 0; line.size() < 20000; ++i) line += i % 50 == 0 ? "刷" : "ab";
    control.SetText(text());
  }

  std::string text() const { return "x\r\n" + line + "\r\ny"; }
  GtkTextView* View() { return control.View().gobj(); }
  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(View()); }
  GtkTextIter At(int offset) {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_offset(Buffer(), &iter, offset);
    return iter;
  }
  void PlaceCursor(int offset) {
    GtkTextIter iter = At(offset);
    gtk_text_buffer_place_cursor(Buffer(), &iter);
  }
  void Type(const std::string& typed) {
    gtk_text_buffer_insert_interactive_at_cursor(Buffer(), typed.data(),
                                                 static_cast<int>(typed.size()), TRUE);
  }
  // Every line of the buffer, as the screen shows it, within bounds.
  bool PiecesWithinBounds() {
    for (int i = 0; i < gtk_text_buffer_get_line_count(Buffer()); ++i) {
      GtkTextIter start;
      gtk_text_buffer_get_iter_at_line(Buffer(), &start, i);
      if (gtk_text_iter_get_bytes_in_line(&start) > static_cast<int>(2 * SoftPieceBytes) + 2)
        return false;
    }
    return true;
  }

  TGtkEditControl control;
  TMemo memo{nullptr, control};
  std::string line;
};

}  // namespace

TEST_F(LongLineTest, IsShownInPiecesAndReadAsItIs) {
  EXPECT_GT(gtk_text_buffer_get_line_count(Buffer()), 10);
  EXPECT_TRUE(PiecesWithinBounds());
  EXPECT_EQ(control.Text(), text());
  EXPECT_EQ(control.LineCount(), 3);
  EXPECT_EQ(control.Line(1), line);
  EXPECT_EQ(control.Line(2), "y");
  std::string visited;
  control.VisitText([&](std::string_view slice) { visited += slice; });
  EXPECT_EQ(visited, text());
  // The length limit counts the text's own characters.
  memo.SetMaxLength(static_cast<int>(g_utf8_strlen(text().data(), -1)) + 1);
  PlaceCursor(0);
  Type("12");
  EXPECT_EQ(control.Text(), "1" + text());
}

TEST_F(LongLineTest, TypingDeletingAndUndoKeepTheTextAsTyped) {
  std::string expected = line;
  // Typed at the end and in the middle of the line, many times over.
  for (int i = 0; i < 3000; ++i) {
    auto [start, end] = EditorLineBounds(Buffer(), 1, false);
    PlaceCursor(i % 2 == 0 ? gtk_text_iter_get_offset(&end)
                           : gtk_text_iter_get_offset(&start) + 5000);
    Type("z");
  }
  EXPECT_TRUE(PiecesWithinBounds());
  EXPECT_EQ(control.Line(1).size(), line.size() + 3000);
  EXPECT_EQ(control.LineCount(), 3);

  // Backspace just after a soft break and Delete just before one take a character of the text.
  control.SetText(text());
  GtkTextIter breakAt = At(3);
  while (!IsSoftBreakAt(breakAt)) gtk_text_iter_forward_char(&breakAt);
  const int breakOffset = gtk_text_iter_get_offset(&breakAt);
  const std::string before = control.Text();
  PlaceCursor(breakOffset + 1);
  g_signal_emit_by_name(View(), "backspace");
  EXPECT_EQ(control.Text().size(), before.size() - 1);
  EXPECT_EQ(control.LineCount(), 3);
  PlaceCursor(breakOffset - 1);
  g_signal_emit_by_name(View(), "delete-from-cursor", GTK_DELETE_CHARS, 1);
  EXPECT_EQ(control.Text().size(), before.size() - 2);

  // A long line pasted and taken back, and put back again.
  control.SetText("a\r\nb");
  PlaceCursor(1);
  Type(line);
  EXPECT_EQ(control.Text(), "a" + line + "\r\nb");
  gtk_text_buffer_undo(Buffer());
  EXPECT_EQ(control.Text(), "a\r\nb");
  gtk_text_buffer_redo(Buffer());
  EXPECT_EQ(control.Text(), "a" + line + "\r\nb");
  EXPECT_EQ(control.LineCount(), 2);
}

TEST_F(LongLineTest, ASelectionIsCopiedAndCutWithoutTheSoftBreaks) {
  auto clipboard = [&] {
    std::unique_ptr<char, decltype(&g_free)> read(nullptr, g_free);
    bool done = false;
    struct TRead {
      std::unique_ptr<char, decltype(&g_free)>* text;
      bool* done;
    } request{&read, &done};
    gdk_clipboard_read_text_async(
        gtk_widget_get_clipboard(GTK_WIDGET(View())), nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          auto* reading = static_cast<TRead*>(data);
          reading->text->reset(
              gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr));
          *reading->done = true;
        },
        &request);
    IterateUntil([&] { return done; });
    return std::string(read ? read.get() : "");
  };
  // The long line alone: "x" and a line break before it, a line break and "y" after it.
  GtkTextIter start = At(2), end = At(gtk_text_buffer_get_char_count(Buffer()) - 2);
  gtk_text_buffer_select_range(Buffer(), &start, &end);
  g_signal_emit_by_name(View(), "copy-clipboard");
  EXPECT_EQ(clipboard(), line);
  g_signal_emit_by_name(View(), "cut-clipboard");
  EXPECT_EQ(clipboard(), line);
  EXPECT_EQ(control.Text(), "x\r\n\r\ny");
}

// A line break typed beside a soft break, or the characters between one and a line break taken
// away, would leave a soft break that cuts nothing: a CR before an LF, which GTK takes as one line
// break with it, so that the lines counted and the lines shown would part.
TEST_F(LongLineTest, ASoftBreakBesideALineBreakGoes) {
  auto firstSoftBreak = [&] {
    GtkTextIter at = At(2);
    while (!IsSoftBreakAt(at)) gtk_text_iter_forward_char(&at);
    return gtk_text_iter_get_offset(&at);
  };
  auto lastSoftBreakOfLine = [&] {
    auto [start, end] = EditorLineBounds(Buffer(), 1, false);
    while (!IsSoftBreakAt(end)) gtk_text_iter_backward_char(&end);
    return gtk_text_iter_get_offset(&end);
  };
  const struct {
    const char* name;
    std::function<void()> change;
    int lines;
  } cases[] = {
      {"Enter after a soft break",
       [&] {
         PlaceCursor(firstSoftBreak() + 1);
         Type("\n");
       },
       4},
      {"Enter before a soft break",
       [&] {
         PlaceCursor(firstSoftBreak());
         Type("\n");
       },
       4},
      {"the last piece of a line taken away",
       [&] {
         GtkTextIter from = At(lastSoftBreakOfLine() + 1);
         GtkTextIter to = EditorLineBounds(Buffer(), 1, false).second;
         gtk_text_buffer_delete_interactive(Buffer(), &from, &to, TRUE);
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    control.SetText(text());
    c.change();
    const std::string screen = [&] {
      GtkTextIter start, end;
      gtk_text_buffer_get_bounds(Buffer(), &start, &end);
      std::unique_ptr<char, decltype(&g_free)> all(
          gtk_text_buffer_get_text(Buffer(), &start, &end, TRUE), g_free);
      return std::string(all.get());
    }();
    for (const char* stray : {"\r\n", "\n\r", "\r\r"})
      EXPECT_EQ(screen.find(stray), std::string::npos);
    EXPECT_EQ(control.LineCount(), c.lines);
    std::string lines;
    for (int i = 0; i < control.LineCount(); ++i) lines += (i > 0 ? "\r\n" : "") + control.Line(i);
    EXPECT_EQ(lines, control.Text());
    EXPECT_TRUE(PiecesWithinBounds());
    gtk_text_buffer_undo(Buffer());
    EXPECT_EQ(control.Text(), text());
  }
}

// The view's own scroll to the cursor glides there over some frames, each of which lays out and
// draws the long line's pieces in sight again; on a long line it jumps.
TEST_F(MainWindowTest, OnALongLineTheViewJumpsToTheMovedCursor) {
  std::string line;
  while (line.size() < 20000) line += "function f(x){return x*2;}var a=f(1);";
  Form().Memo1->SetText("x\r\n" + line + "\r\ny");
  Gtk::TextView& editor = Editor();
  editor.grab_focus();
  IterateUntil([] { return false; }, 200ms);
  GtkTextView* view = editor.gobj();
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkAdjustment* across = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(view));
  // Whether the cursor is within the part of the text in sight.
  auto cursorInSight = [&] {
    GtkTextIter insert;
    gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
    GdkRectangle cursor, shown;
    gtk_text_view_get_iter_location(view, &insert, &cursor);
    gtk_text_view_get_visible_rect(view, &shown);
    return cursor.x >= shown.x && cursor.x <= shown.x + shown.width;
  };
  struct {
    const char* name;
    int from;  // the cursor's offset in the second piece of the line: -1 its end
    GtkMovementStep step;
    int count;
    gboolean extend;
  } const cases[] = {
      {"End", 0, GTK_MOVEMENT_DISPLAY_LINE_ENDS, 1, FALSE},
      {"Home", -1, GTK_MOVEMENT_DISPLAY_LINE_ENDS, -1, FALSE},
      {"Shift+End", 0, GTK_MOVEMENT_DISPLAY_LINE_ENDS, 1, TRUE},
      {"Left from the piece's start", 0, GTK_MOVEMENT_VISUAL_POSITIONS, -1, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_line(buffer, &at, 2);
    if (c.from < 0) gtk_text_iter_forward_to_line_end(&at);
    gtk_text_buffer_place_cursor(buffer, &at);
    gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(buffer));
    IterateUntil([&] { return cursorInSight(); });
    IterateUntil([] { return false; }, 300ms);
    g_signal_emit_by_name(view, "move-cursor", c.step, c.count, c.extend);
    EXPECT_TRUE(cursorInSight());
    const double value = gtk_adjustment_get_value(across);
    IterateUntil([] { return false; }, 300ms);
    EXPECT_EQ(gtk_adjustment_get_value(across), value);
  }
}
