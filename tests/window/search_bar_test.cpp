/*
 * Drives the main window's search bar through its own calls and through key presses, and checks
 * the status text, the editor's selection and the memo's text. The search finishes later than the
 * call that starts it, so a test sets the text, opens the bar with a pattern and runs the main
 * loop until the bar is ready before it reads a result. Selections come from the GTK buffer, where
 * long lines hold soft breaks, and pass through ShownText before they are compared with the memo's
 * text. The last fixture starts and closes the form itself, to compare the state file's bytes
 * before and after a search.
 */
#include <X11/keysym.h>

#include <algorithm>
#include <string>

#include "app/main_form.h"
#include "components/line_breaks.h"
#include "tests/unit/state_folder.h"
#include "tests/window/main_window_fixture.h"
#include "widgets/editor/search_bar.h"
#include "widgets/editor/soft_breaks.h"

namespace {

class SearchBarTest : public MainWindowTest {
 protected:
  TSearchBar& Bar() { return Form().SearchBar(); }
  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(Editor().gobj()); }
  void SetText(const std::string& text) { Form().Memo1->SetText(text); }
  std::string Text() { return Form().Memo1->Text(); }

  // The bar open with `pattern`, its search done.
  void Find(const std::string& pattern, bool replace = false) {
    // Opening comes first: Ctrl+F puts the editor's selection into the find entry, so a pattern
    // set before opening could be lost.
    Bar().Open(replace);
    Bar().FindEntry().set_text(pattern);
    WaitForSearch();
  }
  void WaitForSearch() {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(IterateUntil([&] { return Bar().Ready(); }));
  }
  std::string Status() { return Bar().Status().get_text(); }
  // The editor's selection, as the text holds it.
  std::string Selected() {
    GtkTextIter start, end;
    // With nothing selected both ends are the caret, so Selected() gives an empty string.
    gtk_text_buffer_get_selection_bounds(Buffer(), &start, &end);
    gchar* screen = gtk_text_buffer_get_text(Buffer(), &start, &end, TRUE);
    std::string text = ShownText(screen);
    g_free(screen);
    return text;
  }
  void Undo() { gtk_text_buffer_undo(Buffer()); }
};

// Counts matches that do not overlap: "aa" is in "aaa" once. The pattern must not be empty, or the
// search would never move on.
std::size_t Occurrences(const std::string& text, const std::string& pattern) {
  std::size_t count = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + pattern.size()))
    ++count;
  return count;
}

// A line long enough to be shown in pieces, with words that differ, so that a part of it is found
// once.
std::string LongLine() {
  std::string line;
  // Gives "w0刷w1 w2 " and so on, with "刷" after each multiple of 7. That character takes three
  // bytes in UTF-8, so byte and character offsets drift apart along the line.
  for (int i = 0; line.size() < 20000; ++i) line += "w" + std::to_string(i) + (i % 7 ? " " : "刷");
  return line;
}

}  // namespace

TEST_F(SearchBarTest, FindsAcrossTheSoftBreakBetweenTwoPiecesOfALongLine) {
  const std::string line = LongLine();
  SetText("x\r\n" + line + "\r\ny");
  // The text around the first soft break, found as one match and selected whole.
  GtkTextIter iter;
  // Stepping past the end fails the assertion, so a text without a soft break ends the test
  // instead of looping for ever.
  gtk_text_buffer_get_start_iter(Buffer(), &iter);
  while (!IsSoftBreakAt(iter)) ASSERT_TRUE(gtk_text_iter_forward_char(&iter));
  GtkTextIter before = iter, after = iter;
  // Six characters before the break, then the break itself and six after it: 13 in the buffer, 12
  // once ShownText has dropped the break.
  gtk_text_iter_backward_chars(&before, 6);
  gtk_text_iter_forward_chars(&after, 7);
  gchar* around = gtk_text_buffer_get_text(Buffer(), &before, &after, TRUE);
  const std::string pattern = ShownText(around);
  g_free(around);
  ASSERT_EQ(g_utf8_strlen(pattern.c_str(), -1), 12);
  // Were the pattern in the line twice, the match selected first might not be the one across the
  // break.
  ASSERT_EQ(Occurrences(line, pattern), 1u);

  Find(pattern);
  EXPECT_EQ(Selected(), pattern);
  EXPECT_EQ(Status(), "第 1 个，共 1 个");
}

TEST_F(SearchBarTest, ShowsWhichMatchOfHowManyAsTheSwitchesAsk) {
  SetText("one two one\r\nONE onetwo\r\n");
  struct TCase {
    const char* pattern;
    bool matchCase, wholeWord, regex;
    const char* status;
  };
  for (const TCase& c : {
           // The text holds "one" four times: twice in the first line, then "ONE" and the start of
           // "onetwo". Matching case drops "ONE", whole words drop "onetwo", each leaving three.
           // "^" and "$" work on each line, and "$" matches before the "\r\n".
           TCase{"one", false, false, false, "第 1 个，共 4 个"},
           {"one", true, false, false, "第 1 个，共 3 个"},
           {"one", false, true, false, "第 1 个，共 3 个"},
           {"o.e", false, false, false, "没有找到"},
           {"o.e", false, false, true, "第 1 个，共 4 个"},
           {"^one", false, false, true, "第 1 个，共 2 个"},
           {"two$", true, false, true, "第 1 个，共 1 个"},
           {"ONE", true, true, false, "第 1 个，共 1 个"},
       }) {
    // The case before left its match selected; from the top, the first match is number 1 again.
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(Buffer(), &start);
    gtk_text_buffer_place_cursor(Buffer(), &start);
    Bar().MatchCase().set_active(c.matchCase);
    Bar().WholeWord().set_active(c.wholeWord);
    Bar().Regex().set_active(c.regex);
    Find(c.pattern);
    EXPECT_EQ(Status(), c.status) << c.pattern;
    Bar().Close();
  }
}

TEST_F(SearchBarTest, NextAndPreviousGoRoundTheText) {
  SetText("cat dog cat\r\ncat");
  Find("cat");
  EXPECT_EQ(Status(), "第 1 个，共 3 个");
  for (const char* status : {"第 2 个，共 3 个", "第 3 个，共 3 个", "第 1 个，共 3 个"}) {
    // No wait here: with the search done, a step must show at once.
    Bar().Next();
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(Selected(), "cat");
  }
  for (const char* status : {"第 3 个，共 3 个", "第 2 个，共 3 个"}) {
    Bar().Previous();
    EXPECT_EQ(Status(), status);
  }
}

TEST_F(SearchBarTest, TheKeysOpenTheBarGoOnAndEscapeLeavesTheMatchSelectedInTheEditor) {
  SetText("alpha beta\r\nbeta gamma beta");
  // The selection is the first pattern.
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_offset(Buffer(), &start, 6);
  gtk_text_buffer_get_iter_at_offset(Buffer(), &end, 10);
  gtk_text_buffer_select_range(Buffer(), &start, &end);
  PressKey(XK_f, {XK_Control_L});
  ASSERT_TRUE(Bar().get_search_mode());
  EXPECT_EQ(std::string(Bar().FindEntry().get_text()), "beta");
  Gtk::Widget* focus = Form().Window().get_focus();
  // In GTK 4 the focus is on the text widget inside the entry, not on the entry itself.
  EXPECT_TRUE(focus && focus->is_ancestor(Bar().FindEntry()));
  WaitForSearch();
  EXPECT_EQ(Status(), "第 1 个，共 3 个");
  PressKey(XK_Return);
  WaitForSearch();
  EXPECT_EQ(Status(), "第 2 个，共 3 个");
  PressKey(XK_g, {XK_Control_L});
  EXPECT_EQ(Status(), "第 3 个，共 3 个");
  PressKey(XK_Return, {XK_Shift_L});
  EXPECT_EQ(Status(), "第 2 个，共 3 个");
  PressKey(XK_Escape);
  EXPECT_FALSE(Bar().get_search_mode());
  EXPECT_FALSE(Bar().get_visible());
  EXPECT_TRUE(IterateUntil([&] { return Editor().has_focus(); }));
  gtk_text_buffer_get_selection_bounds(Buffer(), &start, &end);
  // The buffer counts the "\r\n" as one character: "alpha beta" fills 0 to 9, the break is 10, and
  // the second "beta" runs from 11 to 15.
  EXPECT_EQ(gtk_text_iter_get_offset(&start), 11);
  EXPECT_EQ(gtk_text_iter_get_offset(&end), 15);
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(Buffer(), &caret, gtk_text_buffer_get_insert(Buffer()));
  EXPECT_EQ(gtk_text_iter_get_offset(&caret), 15);
  // Closed, the bar's next match still comes with its pattern, the focus left in the editor.
  PressKey(XK_g, {XK_Control_L});
  // Readiness alone could still be that from before the key, so the new status is awaited with it.
  ASSERT_TRUE(IterateUntil([&] { return Bar().Ready() && Status() == "第 3 个，共 3 个"; }));
  EXPECT_TRUE(Editor().has_focus());
}

TEST_F(SearchBarTest, F6GoesBetweenTheOpenBarAndTheEditor) {
  auto inFindEntry = [&] {
    Gtk::Widget* focus = Form().Window().get_focus();
    return focus && focus->is_ancestor(Bar().FindEntry());
  };
  PressKey(XK_f, {XK_Control_L});
  ASSERT_TRUE(inFindEntry());
  PressKey(XK_F6);
  EXPECT_TRUE(Editor().has_focus());
  PressKey(XK_F6, {XK_Shift_L});
  EXPECT_TRUE(inFindEntry());
}

TEST_F(SearchBarTest, AWrongPatternIsSaidInTheBarAndFindsNothing) {
  SetText("a(b)c");
  Bar().Regex().set_active(true);
  Find("a(b");
  EXPECT_TRUE(Status().starts_with("正则表达式有误：")) << Status();
  EXPECT_TRUE(Bar().Status().has_css_class("error"));
  // With no match to go to, the step must leave the selection empty.
  Bar().Next();
  EXPECT_EQ(Selected(), "");
  // Taken as it is, the same pattern is found.
  Bar().Regex().set_active(false);
  // Turning the switch off is enough to search again with the pattern still in the entry.
  WaitForSearch();
  EXPECT_EQ(Status(), "第 1 个，共 1 个");
  EXPECT_FALSE(Bar().Status().has_css_class("error"));
}

// A pattern that backtracks without end on every place of the line stops the search with a
// message; the window goes on.
TEST_F(SearchBarTest, APatternThatWouldTakeForEverStopsWithAMessage) {
  // Either branch of the group can take each "a", so the ways to try double with each of the 40
  // letters, and the "!" keeps "$" from matching after them.
  SetText(std::string(40, 'a') + "!");
  Bar().Regex().set_active(true);
  Find("(a|a?)+c?$");
  EXPECT_TRUE(Status().starts_with("查找已停止")) << Status();
}

TEST_F(SearchBarTest, ReplacesOneThenAllAsOneUndoStep) {
  SetText("a cat, a cat,\r\na cat");
  Find("cat", true);
  Bar().ReplaceEntry().set_text("dog");
  Bar().ReplaceOne();
  WaitForSearch();
  EXPECT_EQ(Text(), "a dog, a cat,\r\na cat");
  // The search runs again after the replacement: two matches are left, and the next one is already
  // selected.
  EXPECT_EQ(Status(), "第 1 个，共 2 个");
  EXPECT_EQ(Selected(), "cat");
  Bar().ReplaceAll();
  WaitForSearch();
  EXPECT_EQ(Text(), "a dog, a dog,\r\na dog");
  EXPECT_EQ(Status(), "已替换 2 处");
  // The first undo takes back both replacements of ReplaceAll, the second the single one before
  // it.
  Undo();
  EXPECT_EQ(Text(), "a dog, a cat,\r\na cat");
  Undo();
  EXPECT_EQ(Text(), "a cat, a cat,\r\na cat");
}

// Replacements that lengthen and shorten a line shown in pieces, with references to the match.
TEST_F(SearchBarTest, ReplacesAllInALongLineAndUndoBringsItBack) {
  const std::string text = "x\r\n" + LongLine() + "\r\ny";
  struct TCase {
    const char* pattern;
    const char* with;
    bool regex;
    const char* from;
    const char* to;
  };
  for (const TCase& c : {
           // "刷" becomes two characters, one more than before. The regex turns "w17 " into "<1>",
           // one fewer; it matches eight words, w17 to w97 without w77, which "刷" follows instead
           // of a space.
           TCase{"刷", "--", false, "刷", "--"},
           {"w(\\d)7 ", "<\\1>", true, "w", ""},
       }) {
    SetText(text);
    Bar().Regex().set_active(c.regex);
    Find(c.pattern, true);
    Bar().ReplaceEntry().set_text(c.with);
    Bar().ReplaceAll();
    WaitForSearch();
    std::string expected;
    if (c.regex) {
      // GLib works out the expected text from the plain string, which has no soft breaks.
      GRegex* regex = g_regex_new(c.pattern, G_REGEX_MULTILINE, G_REGEX_MATCH_NOTEMPTY, nullptr);
      gchar* replaced =
          g_regex_replace(regex, text.c_str(), -1, 0, c.with, G_REGEX_MATCH_NOTEMPTY, nullptr);
      expected = replaced;
      g_free(replaced);
      g_regex_unref(regex);
    } else {
      // Each search resumes behind the inserted text, so a replacement is not itself replaced.
      expected = text;
      for (std::size_t at = expected.find(c.from); at != std::string::npos;
           at = expected.find(c.from, at + std::string(c.to).size()))
        expected.replace(at, std::string(c.from).size(), c.to);
    }
    // A pattern that matched nothing would let the checks below pass without any replacement.
    ASSERT_NE(expected, text) << c.pattern;
    EXPECT_EQ(Text(), expected) << c.pattern;
    Undo();
    EXPECT_EQ(Text(), text) << c.pattern;
    Bar().Close();
  }
}

TEST_F(SearchBarTest, AReadOnlyEditorIsSearchedButNotReplaced) {
  SetText("cat cat");
  Form().Memo1->SetReadOnly(true);
  Find("cat", true);
  EXPECT_FALSE(Bar().ReplaceEntry().is_sensitive());
  // Called directly, past the insensitive entry, both must still leave the text alone.
  Bar().ReplaceAll();
  Bar().ReplaceOne();
  WaitForSearch();
  EXPECT_EQ(Text(), "cat cat");
  EXPECT_EQ(Status(), "第 1 个，共 2 个");
}

// Replacements that would take the text past the memo's length limit go in from the last match
// back as far as they fit; the rest of the text stays whole.
TEST_F(SearchBarTest, ReplacingAllStopsAtTheLengthLimitWithTheTextWhole) {
  SetText("cat cat cat");
  // The text has 11 characters and each "tiger" adds two: two replacements reach 15, a third would
  // need 17.
  Form().Memo1->SetMaxLength(15);
  Find("cat", true);
  Bar().ReplaceEntry().set_text("tiger");
  Bar().ReplaceAll();
  WaitForSearch();
  EXPECT_EQ(Text(), "cat tiger tiger");
  EXPECT_TRUE(Status().starts_with("已替换 2 处；")) << Status();
  Undo();
  EXPECT_EQ(Text(), "cat cat cat");
}

namespace {

class SearchStateFileTest : public ::testing::Test, public TStateFolder {
 protected:
  // Also covers a test that stopped before Close(). The loop then runs what the form left pending,
  // for five seconds at most, so that it does not reach the next test.
  void TearDown() override {
    form_.reset();
    IterateUntil([] { return !Glib::MainContext::get_default()->pending(); }, 5000ms);
  }
  TForm1& Start() {
    form_ = CreateMainForm([this] { return path; });
    // Closing then only hides the window, so the form lives until it is reset. The reference
    // returned is valid until Close().
    form_->Window().set_hide_on_close(true);
    form_->Show();
    EXPECT_TRUE(IterateUntil([&] { return form_->Window().get_mapped(); }));
    return *form_;
  }
  void Close() {
    form_->Window().close();
    // What closing set off runs while the form still exists; only then is it destroyed.
    IterateUntil([] { return !Glib::MainContext::get_default()->pending(); }, 5000ms);
    form_.reset();
  }

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace

TEST_F(SearchStateFileTest, SearchingLeavesTheStateFileAsItWas) {
  Start().Memo1->SetText("x\r\n" + LongLine() + "\r\ny w1 w2");
  Close();
  // Read once the first run has closed, this is what the second run starts from. The long line has
  // soft breaks in the buffer, which would show here if a search let them into the file.
  const std::string before = ReadAll(path);
  TSearchBar& bar = Start().SearchBar();
  bar.Open(true);
  bar.FindEntry().set_text("w1");
  bar.MatchCase().set_active(true);
  ASSERT_TRUE(IterateUntil([&] { return bar.Ready(); }));
  bar.Next();
  bar.Previous();
  bar.Close();
  Close();
  EXPECT_EQ(ReadAll(path), before);
}
