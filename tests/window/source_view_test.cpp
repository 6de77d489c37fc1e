#include <X11/keysym.h>
#include <gtkmm/settings.h>
#include <gtksourceview/gtksource.h>

#include <string>
#include <vector>

#include "app/main_form.h"
#include "components/memo.h"
#include "persistence/editor_state_file.h"
#include "tests/unit/state_folder.h"
#include "tests/window/edit_control_fixture.h"
#include "tests/window/main_window_fixture.h"
#include "widgets/editor/code_colours.h"
#include "widgets/editor/soft_breaks.h"
#include "widgets/editor/source_view.h"
#include "widgets/readable_color.h"

namespace {

using namespace std::chrono_literals;

class SourceViewTest : public TEditControlFixture {
 protected:
  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(control.View().gobj()); }
  // The buffer line that starts with `start`.
  int BufferLineOf(const std::string& start) {
    GtkTextIter iter, found;
    gtk_text_buffer_get_start_iter(Buffer(), &iter);
    EXPECT_TRUE(gtk_text_iter_forward_search(&iter, start.c_str(), GTK_TEXT_SEARCH_TEXT_ONLY,
                                             &found, nullptr, nullptr));
    return gtk_text_iter_get_line(&found);
  }
};

std::string Repeated(std::size_t bytes, char c = 'a') {
  return std::string(bytes, c);
}

}  // namespace

TEST_F(SourceViewTest, ColoursStayOnlyWhileTheTextIsSmallAndHasNoLongLine) {
  struct TCase {
    const char* name;
    std::string text;
    bool wanted;
    bool shown;
  };
  const std::string page = "<p class=\"x\">hi</p>\r\n<script>let a = 1;</script>\r\n";
  const TCase cases[] = {
      {"a page", page, true, true},
      {"turned off", page, false, false},
      // A line's bytes count with its line break.
      {"a long line", page + Repeated(TCodeColours::ColouredLineBytes) + "\r\n", true, false},
      {"a line at the limit", page + Repeated(TCodeColours::ColouredLineBytes - 1) + "\r\n", true,
       true},
      {"a long line's pieces", page + Repeated(10 * SoftPieceBytes), true, false},
      {"too large",
       [] {
         std::string text;
         while (text.size() <= 2 * TCodeColours::ColouredChars) text += Repeated(99) + "\r\n";
         return text;
       }(),
       true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    control.SetColoured(c.wanted);
    control.SetText(c.text);
    EXPECT_EQ(control.ColoursShown(), c.shown);
    // The text is the same either way.
    EXPECT_EQ(control.Text(), c.text);
    // Back to a small text, the colours come back if wanted.
    control.SetText(page);
    EXPECT_EQ(control.ColoursShown(), c.wanted);
  }
  // A line typed long loses the colours at once, and gets them back once short again.
  control.SetColoured(true);
  control.SetText(page);
  Type(Repeated(TCodeColours::ColouredLineBytes + 10));
  EXPECT_FALSE(control.ColoursShown());
  control.SetText(page);
  EXPECT_TRUE(control.ColoursShown());
  // Typed one key at a time onto a line, and taken off again.
  control.SetText(Repeated(TCodeColours::ColouredLineBytes - 2) + "\r\n" + page);
  EXPECT_TRUE(control.ColoursShown());
  auto buffer = control.View().get_buffer();
  buffer->place_cursor(buffer->begin());
  Type("xy");
  EXPECT_FALSE(control.ColoursShown());
  buffer->backspace(buffer->get_iter_at_offset(2), true, true);
  EXPECT_TRUE(control.ColoursShown());
}

TEST_F(SourceViewTest, TheGutterNumbersTheTextsOwnLinesNotTheLongLinesPieces) {
  const std::string longLine = Repeated(5 * SoftPieceBytes);
  struct TCase {
    std::string text;
    std::vector<std::pair<std::string, int>> lines;  // a line's start and its number (0-based)
  };
  const TCase cases[] = {
      {"first\r\n" + longLine + "\r\nafter\r\nlast", {{"first", 0}, {"after", 2}, {"last", 3}}},
      {longLine + "\r\n" + longLine + "\r\nthird", {{"third", 2}}},
      {"no\r\nlong\r\nlines", {{"no", 0}, {"long", 1}, {"lines", 2}}},
  };
  for (const TCase& c : cases) {
    control.SetText(c.text);
    TTextLineNumbers& numbers = control.LineNumbers();
    EXPECT_EQ(numbers.TextLineCount(), control.LineCount());
    for (const auto& [start, number] : c.lines) {
      SCOPED_TRACE(start);
      const int bufferLine = BufferLineOf(start);
      EXPECT_FALSE(numbers.IsLaterPiece(bufferLine));
      EXPECT_EQ(numbers.TextLine(bufferLine), number);
    }
  }
  // The long line's later pieces get no number of their own; asked from the end back to the start
  // and after a change before the last one asked for, the numbers stay right.
  control.SetText("first\r\n" + longLine + "\r\nafter");
  TTextLineNumbers& numbers = control.LineNumbers();
  const int after = BufferLineOf("after");
  ASSERT_GT(after, 3);
  for (int piece = 2; piece < after; ++piece) EXPECT_TRUE(numbers.IsLaterPiece(piece));
  EXPECT_EQ(numbers.TextLine(after), 2);
  EXPECT_EQ(numbers.TextLine(after - 1), 1);
  EXPECT_EQ(numbers.TextLine(0), 0);
  EXPECT_EQ(numbers.TextLine(after), 2);
  auto buffer = control.View().get_buffer();
  buffer->place_cursor(buffer->begin());
  Type("new\n");
  EXPECT_EQ(numbers.TextLine(BufferLineOf("after")), 3);
}

TEST_F(SourceViewTest, TheBracketBesideTheCaretFindsItsMatch) {
  const std::string shortLine = "f(a[1], {b: (2)})";
  // A long line's pieces are lines of the buffer: its last piece may be short.
  const std::string withLongLine = "(x)\r\nf(" + Repeated(10 * SoftPieceBytes) + ")";
  struct TCase {
    const std::string& text;
    int caret;  // -1: the end
    int match;  // -1: none
    bool matching;
  };
  const TCase cases[] = {
      {shortLine, 2, 16, true},   {shortLine, 4, 5, true},      {shortLine, 17, 1, true},
      {shortLine, 0, -1, true},   {withLongLine, 6, -1, false}, {withLongLine, -1, -1, false},
      {withLongLine, 1, 2, true}, {withLongLine, 7, -1, false}, {withLongLine, 3, 0, true}};
  const auto drain = [] {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caret);
    if (control.Text() != c.text) control.SetText(c.text);
    auto buffer = control.View().get_buffer();
    // From a place beside no bracket.
    buffer->place_cursor(buffer->get_iter_at_offset(7));
    drain();
    int found = -1;
    const gulong handler =
        g_signal_connect(Buffer(), "bracket-matched",
                         G_CALLBACK(+[](GtkSourceBuffer*, GtkTextIter* iter,
                                        GtkSourceBracketMatchType state, gpointer result) {
                           if (state == GTK_SOURCE_BRACKET_MATCH_FOUND)
                             *static_cast<int*>(result) = gtk_text_iter_get_offset(iter);
                         }),
                         &found);
    buffer->place_cursor(c.caret < 0 ? buffer->end() : buffer->get_iter_at_offset(c.caret));
    if (c.match >= 0) IterateUntil([&] { return found >= 0; }, 5s);
    drain();
    g_signal_handler_disconnect(Buffer(), handler);
    EXPECT_EQ(found, c.match);
    EXPECT_EQ(gtk_source_buffer_get_highlight_matching_brackets(GTK_SOURCE_BUFFER(Buffer())),
              c.matching);
  }
  // A line typed long under the cursor stops matching; made short again, it matches again.
  control.SetText("(");
  auto buffer = control.View().get_buffer();
  buffer->place_cursor(buffer->end());
  auto* source = GTK_SOURCE_BUFFER(Buffer());
  EXPECT_TRUE(gtk_source_buffer_get_highlight_matching_brackets(source));
  buffer->insert_at_cursor(Repeated(2 * LongLineBytes));
  EXPECT_FALSE(gtk_source_buffer_get_highlight_matching_brackets(source));
  buffer->set_text("(");
  EXPECT_TRUE(gtk_source_buffer_get_highlight_matching_brackets(source));
}

// Every token colour and the gutter's numbers keep a readable contrast on the memo's background,
// under the light and the dark theme; the default memo takes the theme's own window colour.
class SourceViewColourTest : public MainWindowTest {
 protected:
  void TearDown() override {
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
    MainWindowTest::TearDown();
  }
  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(Editor().gobj()); }
};

TEST_F(SourceViewColourTest, EveryColourOfTheChosenSchemeIsReadableOnTheEditorsBackground) {
  const auto painted = [](const Gdk::RGBA& color) {
    const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
    return TRgb{channel(color.get_red()), channel(color.get_green()), channel(color.get_blue())};
  };
  struct TTheme {
    bool dark;
    const char* scheme;
  };
  for (const TTheme theme : {TTheme{false, LightSchemeId}, TTheme{true, DarkSchemeId}}) {
    SCOPED_TRACE(theme.scheme);
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = theme.dark;
    ASSERT_TRUE(IterateUntil([&] { return StyleSchemeId(Buffer()) == theme.scheme; }, 10s));
    Gdk::RGBA base;
    ASSERT_TRUE(Editor().get_style_context()->lookup_color("theme_base_color", base));
    const TRgb background = painted(base);
    const auto readable = [&](const std::string& id, const TStyleColors& style) {
      if (!style.foreground) return;
      const TRgb under = style.background.value_or(background);
      EXPECT_GE(ContrastRatio(*style.foreground, under), ReadableContrast) << id;
    };
    for (const char* language : {"html", "css", "js", "xml"}) {
      const std::vector<std::string> ids = LanguageStyleIds(language);
      EXPECT_FALSE(ids.empty()) << language;
      for (const std::string& id : ids) {
        if (auto style = ResolvedStyle(theme.scheme, language, id)) readable(id, *style);
      }
    }
    for (const char* id : ViewStyleIds) {
      auto style = SchemeStyle(theme.scheme, id);
      ASSERT_TRUE(style) << id;
      readable(id, *style);
    }
  }
}

// What the user types still keeps to the memo's settings with the source view's own keys.
TEST_F(MainWindowTest, EnterKeepsTheIndentAndTabIndentsTheSelectionWithWantTabs) {
  struct TKey {
    unsigned keysym;
    std::vector<unsigned> modifiers;
  };
  struct TCase {
    const char* name;
    std::string text;
    bool selectAll;
    std::vector<TKey> keys;
    std::string typed;
    bool wantTabs = true, wantReturns = true;
    TEditCharCase charCase = ecNormal;
    int maxLength = 0;
  };
  const TCase cases[] = {
      {"Enter keeps spaces", "  ab", false, {{XK_Return, {}}}, "  ab\r\n  "},
      {"Enter keeps a tab", "\tab", false, {{XK_Return, {}}, {XK_x, {}}}, "\tab\r\n\tx"},
      {"Tab indents the lines", "a\r\nb", true, {{XK_Tab, {}}}, "\ta\r\n\tb"},
      {"Shift+Tab unindents", "\ta\r\n\tb", true, {{XK_Tab, {XK_Shift_L}}}, "a\r\nb"},
      {"no Enter without WantReturns", "  ab", false, {{XK_Return, {}}}, "  ab", true, false},
      {"the letter case",
       "  ab",
       false,
       {{XK_Return, {}}, {XK_x, {}}},
       "  ab\r\n  X",
       true,
       true,
       ecUpperCase},
      {"the length limit",
       "  ab",
       false,
       {{XK_Return, {}}, {XK_x, {}}},
       "  ab\r\n",
       true,
       true,
       ecNormal,
       6},
  };
  TMemo& memo = *Form().Memo1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    memo.SetWantTabs(c.wantTabs);
    memo.SetWantReturns(c.wantReturns);
    memo.SetCharCase(c.charCase);
    memo.SetMaxLength(c.maxLength);
    memo.SetText(c.text);
    Editor().grab_focus();
    auto buffer = Editor().get_buffer();
    if (c.selectAll)
      buffer->select_range(buffer->begin(), buffer->end());
    else
      buffer->place_cursor(buffer->end());
    for (const TKey& key : c.keys) PressKey(key.keysym, key.modifiers);
    EXPECT_EQ(memo.Text(), c.typed);
  }
}

// The window's first frame does not wait for the language: the template is plain until the window
// is drawn, and coloured once it is, with no change of the text.
TEST(MainWindowColours, TheTemplateIsColouredOnceTheWindowIsDrawn) {
  const std::unique_ptr<TForm1> form = CreateMainForm();
  EXPECT_FALSE(form->EditControl().ColoursShown());
  form->Show();
  EXPECT_TRUE(IterateUntil([&] { return form->EditControl().ColoursShown(); }));
}

// The colours, the gutter and the brackets are the screen's alone: the state file is the same
// byte for byte with the colours on and off.
TEST_F(MainWindowTest, TheStateFileIsTheSameWithAndWithoutColours) {
  ASSERT_TRUE(IterateUntil([&] { return Form().EditControl().ColoursShown(); }));
  TMemo& memo = *Form().Memo1;
  memo.SetText("<p class=\"a\">(x)</p>\r\n<script>let b = [1, 2];</script>\r\n");
  std::vector<std::string> written;
  for (const bool coloured : {true, false, true}) {
    Form().EditControl().SetColoured(coloured);
    EXPECT_EQ(Form().EditControl().ColoursShown(), coloured);
    const TStateFolder folder;
    WriteEditorStateFile(folder.path, memo);
    written.push_back(ReadAll(folder.path));
  }
  EXPECT_FALSE(written[0].empty());
  EXPECT_EQ(written[1], written[0]);
  EXPECT_EQ(written[2], written[0]);
}
