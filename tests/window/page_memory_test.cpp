#include <gtkmm/window.h>

#include "preview/web_browser.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/page_scripts.h"

namespace {

// A preview of its own whose page may take far less memory than the program's.
constexpr unsigned SmallLimit = 300;

// Eight megabytes at a time, kept, up to 800: well past the limit, and still nothing that fills
// the machine should the limit fail.
struct TMemoryTaker {
  const char* name;
  const char* script;
};

const TMemoryTaker Takers[] = {
    {"BitByBit",
     "const kept = []; setInterval(() => kept.length < 100 && "
     "kept.push(new Float64Array(1 << 20).fill(1)), 5);"},
    // The engine's own measurement waits for the page's scripts, which never end here.
    {"InOneLoop",
     "const kept = []; while (kept.length < 100) kept.push(new Float64Array(1 << 20).fill(1));"
     "for (;;);"},
};

class PageMemoryTest : public ::testing::TestWithParam<TMemoryTaker> {};

TEST_P(PageMemoryTest, APageThatTakesMoreThanTheLimitIsEndedAndTheBarSaysSo) {
  TWebBrowser browser(nullptr, SmallLimit);
  Gtk::Window window;
  window.set_default_size(300, 300);
  window.set_child(browser.Widget());
  window.present();
  bool ended = false;
  g_signal_connect(browser.View(), "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason,
                                  gpointer seen) { *static_cast<bool*>(seen) = true; }),
                   &ended);

  // An ordinary page lives within it.
  browser.Navigate("about:blank");
  EXPECT_EQ(EvaluateInPage(browser.View(), "6 * 7"), "42");
  webkit_web_view_evaluate_javascript(browser.View(), GetParam().script, -1, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_TRUE(IterateUntil([&] { return ended; }));
  TPageProcessBar& bar = browser.ProcessBar();
  EXPECT_TRUE(bar.get_visible());
  EXPECT_EQ(bar.Text().get_text(),
            "页面用掉的内存超过了 300 MB，它的进程已被结束。在编辑器中按 F5 "
            "可重新显示编辑器中的代码。");
  EXPECT_FALSE(gtk_widget_get_child_visible(GTK_WIDGET(browser.View())));
  window.unset_child();
}

INSTANTIATE_TEST_SUITE_P(Takers, PageMemoryTest, ::testing::ValuesIn(Takers),
                         [](const auto& taker) { return std::string(taker.param.name); });

}  // namespace
