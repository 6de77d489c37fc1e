/*
 * Checks that the preview recovers from pages that hang, ask without end or lose their process. A
 * test renders such a page, waits until it really has hold of its process, and then refreshes from
 * the editor, presses the bar's stop button or simply waits. The waits rely on three signs:
 * processor time used by the page's processes, the visibility of the bar or the script dialog, and
 * the web view's load events. Process ids are noted before an action so that the same processes
 * can be checked after it.
 */
#include <X11/keysym.h>

#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/window/main_window_fixture.h"
#include "tests/window/page_scripts.h"
#include "tests/window/process_tree.h"
#include "tests/window/widget_bounds.h"
#include "tests/window/x_input.h"

namespace {

// Compared character for character with the body's innerHTML, so it has to be written just as the
// engine writes it back out.
constexpr char NewPage[] = "<p id=\"r\">new</p>";

// Each page holds its process in its own way; some only once they are left.
struct TRunaway {
  const char* name;
  const char* page;
  // Tells Hold which sign to wait for before the page counts as holding its process.
  enum { Looping, ShownNotResponding, WhenLeft, AskingInADialog, Killed } hold;
};

// The same looping timer appears twice: once refreshed while it merely computes, once after the
// bar has already reported it.
const TRunaway Runaways[] = {
    {"a loop while parsed", "<script>for (;;);</script>", TRunaway::Looping},
    {"a loop in onload", "<body onload=\"for (;;);\">", TRunaway::Looping},
    {"a loop in a timer after load",
     "<script>onload = () => setTimeout(() => { for (;;); })</script>", TRunaway::Looping},
    {"a loop that the bar tells of",
     "<script>onload = () => setTimeout(() => { for (;;); })</script>",
     TRunaway::ShownNotResponding},
    {"a loop in its unload handler", "<script>onunload = () => { for (;;); }</script>",
     TRunaway::WhenLeft},
    {"alert without end", "<script>for (let i = 0;; ++i) alert(i);</script>",
     TRunaway::AskingInADialog},
    {"confirm", "<script>confirm('Go on?')</script>", TRunaway::AskingInADialog},
    {"prompt then a loop", "<script>prompt('Name?', 'default value'); for (;;);</script>",
     TRunaway::AskingInADialog},
    {"its process killed", "<p>alive</p>", TRunaway::Killed},
};

class RunawayPageTest : public MainWindowTest {
 protected:
  // Renders `page` and returns once it holds its process as `hold` says.
  void Hold(const TRunaway& runaway) {
    // An assertion that fails in this helper leaves only the helper; the calling test records the
    // failure and carries on.
    Form().Memo1->SetText(runaway.page);
    Form().N1Click(Form().N1);
    switch (runaway.hold) {
      case TRunaway::Looping:
        WaitUntilComputing();
        break;
      case TRunaway::ShownNotResponding:
        WaitUntilComputing();
        // The bar comes only after the engine has sent the page something that goes unanswered, so
        // a key is typed once the loop is known to run.
        TypeIntoPage();
        ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
        break;
      case TRunaway::WhenLeft:
        // This page loads normally; its loop begins only when the following refresh leaves it.
        ASSERT_TRUE(WaitForLoads(LoadsFinished() + 1));
        break;
      case TRunaway::AskingInADialog:
        ASSERT_TRUE(IterateUntil([&] { return Dialog().get_visible(); }));
        break;
      case TRunaway::Killed:
        ASSERT_TRUE(WaitForLoads(LoadsFinished() + 1));
        KillPageProcess(SIGKILL);
        ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
        break;
    }
  }

  // F5 with the new text in the editor, as the user gives it; waits until the page committed
  // after the key has loaded (a held page may finish its own load first). False if it never does.
  bool RefreshWith(const std::string& text) {
    // F5 refreshes only from the editor, and TypeIntoPage may have moved the focus into the page.
    Editor().grab_focus();
    Form().Memo1->SetText(text);
    struct TLoad {
      bool committed = false;
      bool finished = false;
    } load;
    // Connected before the key is pressed, so that no event of the new load can be missed.
    const gulong handler =
        g_signal_connect(View(), "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                           auto* seen = static_cast<TLoad*>(data);
                           if (event == WEBKIT_LOAD_COMMITTED) seen->committed = true;
                           // A finish counts only after a commit: the order finished, committed,
                           // finished sets the flag at the third event, not the first.
                           if (event == WEBKIT_LOAD_FINISHED && seen->committed)
                             seen->finished = true;
                         }),
                         &load);
    PressKey(XK_F5);
    const bool loaded = IterateUntil([&] { return load.finished; });
    // The handler points at the local variable above and must be gone before this function
    // returns, also when the wait failed.
    g_signal_handler_disconnect(View(), handler);
    return loaded;
  }

  void KillPageProcess(int signal) {
    for (pid_t process : PageProcesses()) kill(process, signal);
  }

  // A key typed into the page: the engine notices then whether the page answers (a click does not
  // make it look).
  void TypeIntoPage() {
    gtk_widget_grab_focus(GTK_WIDGET(View()));
    PressKey(XK_a);
  }

  // Until the page's process has computed for half a second: far more than a page of a few
  // lines takes to load, so the page's loop has begun.
  void WaitUntilComputing() {
    const std::vector<pid_t> processes = PageProcesses();
    const long start = ProcessorTime(processes);
    const long tick = sysconf(_SC_CLK_TCK);
    // Counts processor time and not elapsed time, so a slow start does not pass for a loop. With
    // 100 ticks a second, the processes must use 50 more ticks than at the start.
    ASSERT_TRUE(IterateUntil([&] { return ProcessorTime(processes) - start >= tick / 2; }));
  }
  TScriptDialogView& Dialog() { return Form().WebBrowser1->ScriptDialog(); }
  TPageProcessBar& Bar() { return Form().WebBrowser1->ProcessBar(); }
};

TEST_F(RunawayPageTest, F5ReplacesAPageWhateverHoldsIt) {
  // All the pages go through one window, so each refresh must also leave the preview fit to hold
  // the next page.
  for (const TRunaway& runaway : Runaways) {
    SCOPED_TRACE(runaway.name);
    Hold(runaway);
    ASSERT_TRUE(RefreshWith(NewPage));
    EXPECT_EQ(Evaluate("document.body.innerHTML"), NewPage);
    EXPECT_FALSE(Dialog().get_visible());
    EXPECT_FALSE(Bar().get_visible());
    EXPECT_TRUE(Editor().has_focus());
  }
}

TEST_F(RunawayPageTest, TheNewPageStandsWhereTheHeldOneStood) {
  const std::string tallPage = "<div style=\"height:5000px\"></div>";
  Form().Memo1->SetText(tallPage);
  Form().N1Click(Form().N1);
  ASSERT_TRUE(WaitForLoads(2));
  ASSERT_EQ(RunInTestWorld(View(),
                           "scrollTo(0, 1200); await new Promise(requestAnimationFrame);"
                           "return scrollY;"),
            "1200");
  // The page's process loops from here on; nobody waits for an answer.
  webkit_web_view_evaluate_javascript(View(), "for (;;);", -1, "brambleby-test", nullptr, nullptr,
                                      nullptr, nullptr);
  // The new page is as tall as the held one; a short page could not be scrolled to 1200 at all.
  ASSERT_TRUE(RefreshWith(tallPage));
  EXPECT_EQ(RunInTestWorld(View(), "await new Promise(requestAnimationFrame); return scrollY;"),
            "1200");
}

TEST_F(RunawayPageTest, TheBarTellsOfAPageThatDoesNotAnswerAndStopEndsIt) {
  Form().Memo1->SetText("<script>onload = () => setTimeout(() => { for (;;); })</script>");
  Form().N1Click(Form().N1);
  WaitUntilComputing();
  const std::vector<pid_t> processes = PageProcesses();
  TypeIntoPage();
  ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
  EXPECT_EQ(Bar().Text().get_text(), "页面没有响应。");
  ASSERT_TRUE(Bar().StopButton().get_visible());

  // The bar slides in.
  ASSERT_TRUE(
      IterateUntil([&] { return LiesWithin(Bar().StopButton(), Form().WebBrowser1->Widget()); }));
  // Measured only once the bar has slid in, since the click is aimed at the middle of the button.
  const Gtk::Allocation stop = Bar().StopButton().get_allocation();
  FakeClick(Bar().StopButton(), stop.get_width() / 2.0, stop.get_height() / 2.0, 1);
  ASSERT_TRUE(IterateUntil([&] { return AllEnded(processes); }));
  EXPECT_EQ(Bar().Text().get_text(), "页面已停止。在编辑器中按 F5 可重新显示编辑器中的代码。");
  EXPECT_FALSE(Bar().StopButton().get_visible());
  // With its process ended the page has nothing to show, so the web view is hidden until the next
  // refresh brings it back.
  EXPECT_FALSE(gtk_widget_get_child_visible(GTK_WIDGET(View())));

  ASSERT_TRUE(RefreshWith(NewPage));
  EXPECT_EQ(Evaluate("document.body.innerHTML"), NewPage);
  EXPECT_FALSE(Bar().get_visible());
  EXPECT_TRUE(gtk_widget_get_child_visible(GTK_WIDGET(View())));
}

// The loop lasts six seconds and then ends by itself, so the bar has to appear and later go away
// without the user.
TEST_F(RunawayPageTest, APageBusyLongerThanTheEngineWaitsIsLeftToFinish) {
  Form().Memo1->SetText(
      "<p id=\"r\">busy</p><script>onload = () => setTimeout(() => {"
      "  for (const end = Date.now() + 6000; Date.now() < end;);"
      "  document.getElementById('r').textContent = 'done';"
      "})</script>");
  Form().N1Click(Form().N1);
  WaitUntilComputing();
  const std::vector<pid_t> processes = PageProcesses();
  TypeIntoPage();
  ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
  ASSERT_TRUE(IterateUntil([&] { return !Bar().get_visible(); }));
  EXPECT_EQ(Evaluate("document.getElementById('r').textContent"), "done");
  // The same process ids as before show that the page was neither ended nor started anew while it
  // was busy.
  EXPECT_EQ(PageProcesses(), processes);
}

TEST_F(RunawayPageTest, AProcessThatEndedByItselfLeavesTheBarAndAnEmptyPreview) {
  Form().Memo1->SetText("<p>alive</p>");
  Form().N1Click(Form().N1);
  ASSERT_TRUE(WaitForLoads(2));
  KillPageProcess(SIGKILL);
  ASSERT_TRUE(IterateUntil([&] { return Bar().get_visible(); }));
  EXPECT_EQ(Bar().Text().get_text(),
            "页面的进程意外结束了（崩溃或被结束）。在编辑器中按 F5 可重新显示编辑器中的代码。");
  // The process is gone already, so there is nothing left to stop.
  EXPECT_FALSE(Bar().StopButton().get_visible());
  EXPECT_FALSE(gtk_widget_get_child_visible(GTK_WIDGET(View())));

  ASSERT_TRUE(RefreshWith(NewPage));
  EXPECT_FALSE(Bar().get_visible());
  EXPECT_TRUE(gtk_widget_get_child_visible(GTK_WIDGET(View())));
}

}  // namespace
