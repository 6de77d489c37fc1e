#include <X11/keysym.h>

#include <csignal>
#include <string>

#include "tests/window/main_window_fixture.h"
#include "tests/window/process_tree.h"

namespace {

// How a page comes to be unable to answer a key, while the focus is in it.
struct TSilentPage {
  const char* name;
  enum { Hung, Stopped, Killed } how;
};

void PrintTo(const TSilentPage& page, std::ostream* os) {
  *os << page.name;
}

class HungPageKeysTest : public MainWindowTest {
 protected:
  TPageProcessBar& Bar() { return Form().WebBrowser1->ProcessBar(); }
  bool PreviewHasFocus() { return gtk_widget_has_focus(GTK_WIDGET(View())); }
  void FocusPreview() {
    gtk_widget_grab_focus(GTK_WIDGET(View()));
    ASSERT_TRUE(IterateUntil([&] { return PreviewHasFocus(); }));
  }
  // The type of the widget with the focus, for a failure's message.
  std::string FocusName() {
    std::string name;
    for (Gtk::Widget* focus = Form().Window().get_focus(); focus; focus = focus->get_parent())
      name += std::string(G_OBJECT_TYPE_NAME(focus->gobj())) + " < ";
    return name;
  }
  // Shows a page that hangs once loaded, and waits for the bar that says so.
  void Hang() {
    const int loads = LoadsFinished() + 1;
    Form().Memo1->SetText("<p>loaded</p><script>setTimeout(() => { for (;;); }, 200)</script>");
    Form().N1Click(Form().N1);
    ASSERT_TRUE(WaitForLoads(loads));
    ASSERT_TRUE(IterateUntil([&] { return Bar().StopButton().get_visible(); }));
  }
  void Silence(const TSilentPage& page) {
    switch (page.how) {
      case TSilentPage::Hung:
        Hang();
        break;
      case TSilentPage::Stopped:
        Hang();
        Bar().StopButton().activate();
        ASSERT_TRUE(IterateUntil([&] { return !Bar().StopButton().get_visible(); }));
        break;
      case TSilentPage::Killed:
        for (pid_t process : PageProcesses()) kill(process, SIGKILL);
        ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
        break;
    }
  }
};

class SilentPageTabTest : public HungPageKeysTest,
                          public ::testing::WithParamInterface<TSilentPage> {};

}  // namespace

// The page never answers the key that the engine would send it: Tab must not go there.
TEST_P(SilentPageTabTest, TabAndShiftTabLeaveThePreview) {
  for (bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "Shift+Tab" : "Tab");
    ASSERT_NO_FATAL_FAILURE(FocusPreview());
    ASSERT_NO_FATAL_FAILURE(Silence(GetParam()));
    PressKey(XK_Tab, backward ? std::vector<unsigned>{XK_Shift_L} : std::vector<unsigned>{});
    // Before the page in Tab order comes the bar's Stop button, while it shows.
    Gtk::Widget& next = GetParam().how == TSilentPage::Hung && backward
                            ? static_cast<Gtk::Widget&>(Bar().StopButton())
                            : Editor();
    EXPECT_TRUE(IterateUntil([&] { return next.has_focus(); }, 5s)) << FocusName();
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, SilentPageTabTest,
                         ::testing::Values(TSilentPage{"Hung", TSilentPage::Hung},
                                           TSilentPage{"Stopped", TSilentPage::Stopped},
                                           TSilentPage{"Killed", TSilentPage::Killed}),
                         [](const auto& page) { return std::string(page.param.name); });

TEST_F(HungPageKeysTest, TabReachesTheStopButtonWhichTheSpaceBarPresses) {
  ASSERT_NO_FATAL_FAILURE(Hang());
  ASSERT_TRUE(Editor().has_focus());
  PressKey(XK_Tab);
  ASSERT_TRUE(IterateUntil([&] { return Bar().StopButton().has_focus(); }, 5s)) << FocusName();
  PressKey(XK_space);
  ASSERT_TRUE(IterateUntil([&] { return !Bar().StopButton().get_visible(); }));
  EXPECT_EQ(Bar().Text().get_text(), "页面已停止。在编辑器中按 F5 可重新显示编辑器中的代码。");
  // The stopped page takes no key either: Tab goes on from the bar to the editor.
  PressKey(XK_Tab);
  EXPECT_TRUE(IterateUntil([&] { return Editor().has_focus(); }, 5s)) << FocusName();
}
