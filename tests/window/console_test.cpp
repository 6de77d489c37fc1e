#include <X11/keysym.h>
#include <gtkmm/settings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "preview/page_session.h"
#include "tests/unit/spawn.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/rendered_pixels.h"
#include "tests/window/x_input.h"
#include "widgets/editor/soft_breaks.h"
#include "widgets/readable_color.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// A page with a message of each kind that matters, on lines of their own, after a line long
// enough to be cut into soft pieces on screen, which count as one line.
const std::string LongLine = "<!-- " + std::string(3 * LongLineBytes, 'x') + " -->";
const std::string ThreeMessages = Lines({
    "<!DOCTYPE html>",                      // 1
    LongLine,                               // 2
    "<script>",                             // 3
    "console.log('hello from the page');",  // 4
    "</script>",                            // 5
    "<script>",                             // 6
    "var broken = ;",                       // 7
    "</script>",                            // 8
    "<script>",                             // 9
    "console.warn('careful');",             // 10
    "throw new Error('boom');",             // 11
    "</script>",                            // 12
});

struct TExpected {
  TConsoleLevel level;
  std::string text;
  int line;
};
const TExpected ThreeMessagesShow[] = {
    {TConsoleLevel::Log, "hello from the page", 4},
    {TConsoleLevel::Error, "SyntaxError", 7},
    {TConsoleLevel::Warning, "careful", 10},
    {TConsoleLevel::Error, "Error: boom", 11},
};

TRgb Painted(const Gdk::RGBA& color) {
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return {channel(color.get_red()), channel(color.get_green()), channel(color.get_blue())};
}

}  // namespace

class ConsoleTest : public MainWindowTest {
 protected:
  void TearDown() override {
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
    MainWindowTest::TearDown();
  }

  TConsoleStrip& Console() { return Form().WebBrowser1->Console(); }

  // Shows `text` with F5 in the editor, as the user does.
  void Refresh(const std::string& text) {
    Form().Memo1->SetText(text);
    Editor().grab_focus();
    PressKey(XK_F5);
    ASSERT_TRUE(WaitForLoads(++loads_));
  }

  bool WaitForMessages(std::size_t count) {
    return IterateUntil([&] { return Console().Messages().size() >= count; });
  }

  // The line of the text (0-based) that the caret is on.
  int CaretLine() {
    GtkTextBuffer* buffer = Editor().get_buffer()->gobj();
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    for (int line = 0; line < Form().Memo1->Lines().Count(); ++line) {
      GtkTextIter start = EditorLineBounds(buffer, line, false).first;
      if (gtk_text_iter_equal(&start, &caret)) return line;
    }
    return -1;
  }

  int loads_ = 1;
};

TEST_F(ConsoleTest, ALogASyntaxErrorAndAThrownErrorArriveWithTheirKindsAndLines) {
  EXPECT_FALSE(Console().get_visible()) << "nothing to show yet";
  ASSERT_NO_FATAL_FAILURE(Refresh(ThreeMessages));
  ASSERT_TRUE(WaitForMessages(std::size(ThreeMessagesShow)));
  const std::vector<TConsoleMessage> messages = Console().Messages();
  ASSERT_EQ(messages.size(), std::size(ThreeMessagesShow));
  const std::string page = webkit_web_view_get_uri(View());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(messages[i].text);
    EXPECT_EQ(messages[i].level, ThreeMessagesShow[i].level);
    EXPECT_NE(messages[i].text.find(ThreeMessagesShow[i].text), std::string::npos);
    EXPECT_EQ(messages[i].line, ThreeMessagesShow[i].line);
    EXPECT_EQ(messages[i].source, page);
    EXPECT_TRUE(messages[i].ofPage);
  }
  // The errors opened it, with the focus left in the editor.
  EXPECT_TRUE(Console().get_visible());
  EXPECT_TRUE(Console().IsOpen());
  EXPECT_TRUE(Editor().has_focus());
  const std::string header = Console().Header().get_label();
  EXPECT_NE(header.find("4 条消息"), std::string::npos) << header;
  EXPECT_NE(header.find("2 条错误"), std::string::npos) << header;
}

TEST_F(ConsoleTest, ChoosingAMessageByClickOrEnterPutsTheCaretOnItsLineInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(Refresh(ThreeMessages));
  ASSERT_TRUE(WaitForMessages(std::size(ThreeMessagesShow)));
  ASSERT_TRUE(IterateUntil([&] { return Console().List().get_first_child() != nullptr; }));

  // A click on the first row, the log on line 4 (index 3), after the long line's soft pieces.
  Gtk::Widget& firstRow = *Console().List().get_first_child();
  ASSERT_TRUE(IterateUntil([&] { return firstRow.get_height() > 0; }));
  FakeClick(firstRow, firstRow.get_width() / 2.0, firstRow.get_height() / 2.0, 1);
  ASSERT_TRUE(IterateUntil([&] { return CaretLine() == 3; })) << CaretLine();
  EXPECT_TRUE(Editor().has_focus());

  // Ctrl+Shift+J twice: closed, then open again with the newest message to choose with Enter.
  PressKey(XK_j, {XK_Control_L, XK_Shift_L});
  EXPECT_FALSE(Console().IsOpen());
  EXPECT_TRUE(Editor().has_focus());
  PressKey(XK_j, {XK_Control_L, XK_Shift_L});
  ASSERT_TRUE(Console().IsOpen());
  ASSERT_TRUE(IterateUntil([&] { return Console().HoldsFocus(); }));
  PressKey(XK_Return);
  ASSERT_TRUE(IterateUntil([&] { return CaretLine() == 10; })) << CaretLine();
  EXPECT_TRUE(Editor().has_focus());
}

TEST_F(ConsoleTest, TheHeaderOpensAndClosesItAndF5EmptiesIt) {
  ASSERT_NO_FATAL_FAILURE(Refresh("<script>console.info('only this')</script>"));
  ASSERT_TRUE(WaitForMessages(1));
  // No error: only the header shows, to open it by.
  EXPECT_TRUE(Console().get_visible());
  EXPECT_FALSE(Console().IsOpen());
  ASSERT_TRUE(IterateUntil([&] { return Console().Header().get_height() > 0; }));
  Gtk::Widget& header = Console().Header();
  FakeClick(header, header.get_width() / 2.0, header.get_height() / 2.0, 1);
  ASSERT_TRUE(IterateUntil([&] { return Console().IsOpen(); }));
  FakeClick(header, header.get_width() / 2.0, header.get_height() / 2.0, 1);
  ASSERT_TRUE(IterateUntil([&] { return !Console().IsOpen(); }));

  ASSERT_NO_FATAL_FAILURE(Refresh("<p>quiet</p>"));
  EXPECT_TRUE(Console().Messages().empty());
  EXPECT_FALSE(Console().get_visible()) << "closed and empty, the page has the whole preview";
}

TEST_F(ConsoleTest, APageThatLogsInALoopKeepsTheEditorAnsweringAndF5EmptiesIt) {
  ASSERT_NO_FATAL_FAILURE(
      Refresh("<script>console.error('flooding');"
              " setTimeout(() => { for (let i = 0;; ++i) console.log('line ' + i); });</script>"));
  // Far more than it keeps, while it goes on.
  ASSERT_TRUE(IterateUntil([&] {
    return Console().Messages().size() == TConsoleStrip::KeptMessages && Console().Dropped() > 0;
  }));
  Form().Memo1->SetText("");
  Editor().grab_focus();
  PressKey(XK_a);
  ASSERT_TRUE(IterateUntil([&] { return Form().Memo1->Text() == "a"; }));
  const std::uint64_t dropped = Console().Dropped();
  ASSERT_TRUE(IterateUntil([&] { return Console().Dropped() > dropped; })) << "still logging";
  EXPECT_EQ(Console().Messages().size(), TConsoleStrip::KeptMessages);
  EXPECT_EQ(Console().Messages().back().text.rfind("line ", 0), 0u);
  const std::string header = Console().Header().get_label();
  EXPECT_NE(header.find("略去了较早的"), std::string::npos) << header;

  // F5 wins over the loop, and what the old page still had on its way is not shown.
  ASSERT_NO_FATAL_FAILURE(Refresh("<p>calm</p>"));
  for (int frame = 0; frame < 20; ++frame) Glib::MainContext::get_default()->iteration(false);
  EXPECT_TRUE(Console().Messages().empty());
  EXPECT_EQ(Console().Dropped(), 0u);
}

TEST_F(ConsoleTest, ErrorsStayReadableInTheLightAndTheDarkTheme) {
  ASSERT_NO_FATAL_FAILURE(Refresh("<script>throw new Error('readable?')</script>"));
  ASSERT_TRUE(WaitForMessages(1));
  ASSERT_TRUE(IterateUntil([&] {
    return Console().List().get_first_child() != nullptr && Console().List().get_height() > 40;
  }));
  // The row's text, and the list's own background below the only row.
  const auto letters = [&] {
    Gtk::Widget* row = Console().List().get_first_child();
    Gtk::Widget* text = row->get_first_child()->get_first_child()->get_next_sibling();
    return Painted(text->get_style_context()->get_color());
  };
  const auto background = [&] {
    const TPixel pixel = RenderedPixel(Console().List(), Console().List().get_width() - 4,
                                       Console().List().get_height() - 4);
    return TRgb{pixel.red, pixel.green, pixel.blue};
  };
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dark;
    ASSERT_TRUE(IterateUntil([&] { return (RelativeLuminance(background()) < 0.1) == dark; }, 5s));
    // Once the strip has followed the theme.
    IterateUntil([&] { return ContrastRatio(letters(), background()) >= ReadableContrast; }, 5s);
    const TRgb text = letters(), base = background();
    EXPECT_GE(ContrastRatio(text, base), ReadableContrast)
        << text.red << "," << text.green << "," << text.blue << " on " << base.red << ","
        << base.green << "," << base.blue;
    // And it stands out from the plain text around it.
    EXPECT_GT(text.red, text.blue + 40);
  }
}

// The page's data lasts for the run: its folder goes with the session, and a run that could not
// remove its own (killed) has it removed by the next.
TEST(PageSession, ItsFolderGoesWithItAndThoseOfEndedRunsGoAtTheNextStart) {
  namespace fs = std::filesystem;
  // This process's own: other tests' programs may make and remove theirs meanwhile.
  const std::string own = "brambleby-page-" + std::to_string(getpid()) + "-";
  const auto ownFolders = [&own] {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_get_tmp_dir())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(own)) names.insert(name);
    }
    return names;
  };
  TSpawn exiting;
  exiting.arguments = {"true"};
  const pid_t ended = Spawn(exiting);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const fs::path left =
      fs::path(g_get_tmp_dir()) / ("brambleby-page-" + std::to_string(ended) + "-left");
  const fs::path running = fs::path(g_get_tmp_dir()) / (own + "running");
  for (const fs::path& folder : {left, running}) fs::create_directories(folder / "data");
  const std::set<std::string> before = ownFolders();

  WebKitNetworkSession* session = NewPageSession();
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(running));
  std::set<std::string> made = ownFolders();
  for (const std::string& name : before) made.erase(name);
  ASSERT_EQ(made.size(), 1u) << "the session's own";

  g_object_unref(session);
  EXPECT_FALSE(fs::exists(fs::path(g_get_tmp_dir()) / *made.begin()));
  fs::remove_all(running);
}
