#include <X11/keysym.h>

#include <string>

#include "tests/window/main_window_fixture.h"

namespace {

class PageHangTest : public MainWindowTest {
 protected:
  TPageProcessBar& Bar() { return Form().WebBrowser1->ProcessBar(); }

  void Refresh(const std::string& page) {
    Form().Memo1->SetText(page);
    PressKey(XK_F5);
  }
};

// The engine notices a hung page only when it sends it input; nobody touches this one.
TEST_F(PageHangTest, APageThatHangsAfterItsLoadShowsTheBarWithoutAnyInput) {
  const int loads = LoadsFinished() + 1;
  Refresh("<p>loaded</p><script>setTimeout(() => { for (;;); }, 200)</script>");
  ASSERT_TRUE(WaitForLoads(loads));
  ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
  EXPECT_EQ(Bar().Text().get_text(), "页面没有响应。");
  EXPECT_TRUE(Bar().StopButton().get_visible());

  Bar().StopButton().activate();
  ASSERT_TRUE(IterateUntil([&] { return !Bar().StopButton().get_visible(); }));
  EXPECT_EQ(Bar().Text().get_text(), "页面已停止。在编辑器中按 F5 可重新显示编辑器中的代码。");
}

// A page that waits for the user's answer is not hung, however long the user takes.
TEST_F(PageHangTest, APageWaitingInItsDialogIsNotTakenForHung) {
  TScriptDialogView& dialog = Form().WebBrowser1->ScriptDialog();
  Refresh("<script>alert('Read me slowly')</script>");
  ASSERT_TRUE(IterateUntil([&] { return dialog.get_visible(); }));
  // Longer than a process may take to answer.
  IterateUntil([] { return false; }, 5s);
  EXPECT_FALSE(Bar().get_visible());
  dialog.Dismiss();
}

}  // namespace
