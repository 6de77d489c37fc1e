/*
 * Checks the refresh: the editor's text is handed to the preview, loaded as a page, and read back
 * through scripts run in that page. The tests trigger it by F5, by the menu item's click or by its
 * handler directly, then wait for a running total of finished loads that already stands at 1 when
 * a test begins. That is why the first refresh waits for 2. They also cover keys that must not
 * refresh, exact bytes, and a refresh that throws.
 */
#include <X11/keysym.h>

#include "components/exception.h"
#include "tests/window/main_window_fixture.h"

namespace {

// A page whose own script leaves a value to read back.
constexpr char ComputingPage[] =
    "<p id=\"r\"></p><script>document.getElementById('r').textContent = 6 * 7;</script>";

constexpr char Result[] = "document.getElementById('r').textContent";

}  // namespace

TEST_F(MainWindowTest, F5InTheEditorRendersTheCurrentText) {
  // Held as a reference, so the number read later includes the clicks made after this line.
  const int& clicks = CountClicks();
  Form().Memo1->SetText(ComputingPage);
  PressKey(XK_F5);
  ASSERT_TRUE(WaitForLoads(2));
  EXPECT_EQ(clicks, 1);
  // The text 42 appears nowhere in the source, so finding it proves that the page's script ran.
  EXPECT_EQ(Evaluate(Result), "42");
  EXPECT_EQ(Evaluate("location.href"), "brambleby://page/");
  // The key was the menu's: the editor did not get it.
  EXPECT_EQ(Form().Memo1->Text(), ComputingPage);

  // Each key-down refreshes again, with the text as it is now.
  Form().Memo1->SetText("<p id=\"r\">again</p>");
  PressKey(XK_F5);
  ASSERT_TRUE(WaitForLoads(3));
  EXPECT_EQ(Evaluate(Result), "again");
}

TEST_F(MainWindowTest, F5WithShiftCtrlOrAltOrInThePreviewDoesNotRefresh) {
  // The page notes when a key has come up in it.
  Form().Memo1->SetText("<body onkeyup=\"window.keyUp = true\">keys</body>");
  // Called directly and before the counting starts, so this first load does not add to the clicks
  // checked below.
  Form().N1Click(Form().N1);
  ASSERT_TRUE(WaitForLoads(2));

  const int& clicks = CountClicks();
  PressKey(XK_F5, {XK_Shift_L});
  PressKey(XK_F5, {XK_Control_L});
  PressKey(XK_F5, {XK_Alt_L});
  EXPECT_EQ(clicks, 0);

  gtk_widget_grab_focus(GTK_WIDGET(View()));
  PressKey(XK_F5);
  // The web view passes on what it does not use only after its page has had the key.
  ASSERT_TRUE(IterateUntil([&] { return Evaluate("String(window.keyUp)") == "true"; }));
  EXPECT_EQ(clicks, 0);

  Editor().grab_focus();
  // The counterpart to the keys above: with the editor focused and no modifier the same key does
  // refresh, so the zero counts were not due to lost key presses.
  PressKey(XK_F5);
  ASSERT_TRUE(WaitForLoads(3));
  EXPECT_EQ(clicks, 1);
}

TEST_F(MainWindowTest, ThePageGetsTheEditorTextAsItsBytesUnaltered) {
  int loads = 1;
  for (auto [text, bytes] : {
           // Only the first entry names std::pair; it fixes the element type that the bare braces
           // after it are converted to.
           std::pair{"a\r\nb", "\x61\x0D\x0A\x62"},
           {"<p>caf\xC3\xA9 \xE5\x88\xB7</p>\r\n", "<p>caf\xC3\xA9 \xE5\x88\xB7</p>\r\n"},
           {"", ""},
       }) {
    SCOPED_TRACE(text);
    Form().Memo1->SetText(text);
    Form().N1->Click();
    ASSERT_TRUE(WaitForLoads(++loads));
    EXPECT_EQ(PageBytes(), bytes);
  }
  // The last entry was the empty text, for which the engine still builds an empty document.
  EXPECT_EQ(Evaluate("document.documentElement.outerHTML"),
            "<html><head></head><body></body></html>");
}

TEST_F(MainWindowTest, ChineseTextThatDeclaresNoCharsetShowsAsTyped) {
  Form().Memo1->SetText("<p id=\"r\"></p>");
  auto buffer = Editor().get_buffer();
  // Offset 10 lies just behind the opening tag, whose ten characters are <p id="r">, so the
  // inserted text becomes the paragraph's content.
  buffer->place_cursor(buffer->get_iter_at_offset(10));
  buffer->insert_interactive_at_cursor("编辑代码后用 F5 刷新显示");
  Form().N1->Click();
  ASSERT_TRUE(WaitForLoads(2));
  EXPECT_EQ(Evaluate(Result), "编辑代码后用 F5 刷新显示");
}

TEST_F(MainWindowTest, TheTemplatesScriptRunsAndShowsItsAlert) {
  TScriptDialogView& dialog = Form().WebBrowser1->ScriptDialog();
  PressKey(XK_F5);
  // Waits for the dialog and not for a finished load, because the alert holds up the page's script
  // until it is answered.
  ASSERT_TRUE(IterateUntil([&] { return dialog.get_visible(); }));
  EXPECT_EQ(dialog.Message().get_text(), "Hi");
  EXPECT_EQ(dialog.Title().get_text(), "此网页显示");
  EXPECT_FALSE(dialog.Cancel().get_visible());
}

TEST_F(MainWindowTest, AFailedRefreshIsShownAndThePreviewKeepsItsPage) {
  Form().Memo1->SetText(ComputingPage);
  PressKey(XK_F5);
  ASSERT_TRUE(WaitForLoads(2));

  // Replaces the menu item's handler after one good refresh, so that there is a rendered page for
  // the failure to leave in place.
  Form().N1->OnClick = [] { throw Exception("Interface not supported"); };
  Form().Memo1->SetText("<p id=\"r\">other</p>");
  PressKey(XK_F5);
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].caption, "window_tests");
  // The box shows the exception's message with a full stop added.
  EXPECT_EQ(ShownBoxes()[0].text, "Interface not supported.");
  EXPECT_EQ(Form().Memo1->Text(), "<p id=\"r\">other</p>");
  EXPECT_EQ(Evaluate(Result), "42");
  EXPECT_EQ(LoadsFinished(), 2);
}
