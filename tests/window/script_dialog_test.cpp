#include <X11/keysym.h>
#include <gdkmm/frameclock.h>
#include <pango/pango.h>

#include <string>

#include "preview/script_dialog_title.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/widget_bounds.h"

namespace {

constexpr char Result[] = "document.getElementById('r').textContent";

class ScriptDialogTest : public MainWindowTest {
 protected:
  TScriptDialogView& Dialog() { return Form().WebBrowser1->ScriptDialog(); }
  Gtk::Widget& Preview() { return Form().WebBrowser1->Widget(); }

  // F5 on `page` in the editor; returns once its dialog is laid out on screen.
  void ShowDialogOf(const std::string& page) {
    Form().Memo1->SetText(page);
    PressKey(XK_F5);
    ASSERT_TRUE(IterateUntil([&] { return Dialog().get_visible(); }));
    // One frame more, and it is laid out.
    auto clock = Form().Window().get_frame_clock();
    const gint64 frame = clock->get_frame_counter();
    Form().Window().queue_resize();
    ASSERT_TRUE(IterateUntil([&] { return clock->get_frame_counter() > frame; }));
  }

  static bool Ellipsized(Gtk::Label& label) {
    return pango_layout_is_ellipsized(label.get_layout()->gobj());
  }
};

TEST_F(ScriptDialogTest, TheAnswerReachesThePageAndTheFocusGoesBackToTheEditor) {
  struct TCase {
    const char* page;
    unsigned key;
    const char* result;
  };
  const TCase cases[] = {
      {"<p id=\"r\"></p><script>r.textContent = confirm('Go on?')</script>", XK_Return, "true"},
      {"<p id=\"r\"></p><script>r.textContent = confirm('Go on?')</script>", XK_Escape, "false"},
      {"<p id=\"r\"></p><script>r.textContent = String(prompt('Name?', 'default value'))</script>",
       XK_Return, "default value"},
      {"<p id=\"r\"></p><script>r.textContent = String(prompt('Name?', 'default value'))</script>",
       XK_Escape, "null"},
      {"<p id=\"r\"></p><script>alert('Hi'); r.textContent = 'after'</script>", XK_Return, "after"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.key == XK_Return ? " Return" : " Escape"));
    const int loads = LoadsFinished() + 1;
    ShowDialogOf(c.page);
    EXPECT_FALSE(Editor().has_focus());
    PressKey(c.key);
    ASSERT_TRUE(WaitForLoads(loads));
    EXPECT_FALSE(Dialog().get_visible());
    EXPECT_EQ(Evaluate(Result), c.result);
    EXPECT_TRUE(Editor().has_focus());
  }
}

TEST_F(ScriptDialogTest, TheDialogLiesWhollyInsideThePreviewAtTheDesignedSize) {
  std::string lines;
  for (int line = 1; line <= 25; ++line) lines += "line " + std::to_string(line) + "\\n";
  const std::string longWord(300, 'x');
  struct TCase {
    const char* name;
    std::string page;
  };
  const TCase cases[] = {
      {"an alert of 25 lines", "<script>alert('" + lines + "')</script>"},
      {"a prompt", "<script>prompt('Name?', 'default value')</script>"},
      {"a confirm of one long word", "<script>confirm('" + longWord + "')</script>"},
  };
  ASSERT_EQ(Preview().get_width(), 239);
  ASSERT_EQ(Preview().get_height(), 303);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowDialogOf(c.page);
    TScriptDialogView& dialog = Dialog();
    EXPECT_TRUE(LiesWithin(dialog.Card(), Preview()));
    EXPECT_EQ(dialog.Title().get_text(), "此网页显示");
    EXPECT_FALSE(Ellipsized(dialog.Title()));
    EXPECT_TRUE(LiesWithin(dialog.Accept(), Preview()));
    if (dialog.Cancel().get_visible()) {
      EXPECT_TRUE(LiesWithin(dialog.Cancel(), Preview()));
    }
    if (dialog.Input().get_visible()) {
      EXPECT_TRUE(LiesWithin(dialog.Input(), Preview()));
      EXPECT_EQ(dialog.Input().get_text(), "default value");
      // The whole of it shows: the field is wider than its text.
      int textWidth = 0, textHeight = 0;
      dialog.Input().create_pango_layout("default value")->get_pixel_size(textWidth, textHeight);
      EXPECT_LT(textWidth, dialog.Input().get_width());
    }
    // What does not fit scrolls within the card.
    auto scroll = dialog.MessageScroller().get_vadjustment();
    EXPECT_TRUE(LiesWithin(dialog.MessageScroller(), Preview()));
    if (c.name == std::string("an alert of 25 lines")) {
      EXPECT_GT(scroll->get_upper(), scroll->get_page_size());
    }
    dialog.Dismiss();
  }
}

// The window speaks Chinese: so does a box's title, and it names no address of the program's own.
TEST(ScriptDialogTitle, NamesTheSiteOfAWebPageAndNoOtherAddress) {
  for (auto [uri, title] : {
           std::pair<const char*, const char*>{"about:blank", "此网页显示"},
           {nullptr, "此网页显示"},
           {"brambleby://page/", "此网页显示"},
           {"data:text/html,<script>alert(1)</script>", "此网页显示"},
           {"file:///home/user/page.html", "此网页显示"},
           {"https://example.com/a/b?c=d#e", "example.com 显示"},
           {"http://user:secret@localhost:8080/", "localhost 显示"},
           {"not a uri", "此网页显示"},
       }) {
    EXPECT_EQ(ScriptDialogTitle(uri), title) << (uri ? uri : "no address");
  }
}

}  // namespace
