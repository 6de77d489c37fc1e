#include <X11/keysym.h>

#include <string>

#include "tests/window/main_window_fixture.h"
#include "tests/window/page_scripts.h"

namespace {

// A page `width` by `height` pixels (plus the body's margins), followed by `script`.
std::string Page(int width, int height, const std::string& script = "") {
  return "<div style=\"width:" + std::to_string(width) + "px;height:" + std::to_string(height) +
         "px\"></div>" + (script.empty() ? "" : "<script>" + script + "</script>");
}

const std::string TallPage = Page(3000, 5000);

class ScrollKeepingTest : public MainWindowTest {
 protected:
  // Where the page stands once the frame after now has been drawn: a restore that was due by
  // now has happened, since its frame callback was asked for first.
  std::string Position() {
    return RunInTestWorld(
        View(), "await new Promise(requestAnimationFrame); return scrollX + ',' + scrollY;");
  }

  // Scrolls as the user would, and returns once the page has dispatched its scroll event.
  void ScrollTo(int x, int y) {
    const std::string to = std::to_string(x) + "," + std::to_string(y);
    ASSERT_EQ(RunInTestWorld(View(), "scrollTo(" + to + "); return scrollX + ',' + scrollY;"), to);
    Position();
  }

  void Refresh(const std::string& text) {
    const int loads = LoadsFinished() + 1;
    Form().Memo1->SetText(text);
    Form().N1Click(Form().N1);
    ASSERT_TRUE(WaitForLoads(loads));
  }
};

TEST_F(ScrollKeepingTest, F5ShowsTheNewPageWhereTheOldOneStood) {
  Refresh(TallPage);
  ScrollTo(500, 1200);
  const int loads = LoadsFinished() + 1;
  PressKey(XK_F5);
  ASSERT_TRUE(WaitForLoads(loads));
  EXPECT_EQ(Position(), "500,1200");
}

TEST_F(ScrollKeepingTest, TheNewPageStandsAtTheOldPositionUnlessItScrolledItself) {
  // Where a page stands when scrolled to its far end on both axes.
  const std::string bottomRight =
      "return (scrollingElement => (scrollingElement.scrollWidth - innerWidth) + ',' +"
      " (scrollingElement.scrollHeight - innerHeight))(document.scrollingElement);";
  struct TCase {
    const char* name;
    std::string page;
    std::string expected;
  };
  const TCase cases[] = {
      {"shorter and narrower: clamped to its far end", Page(700, 600), ""},
      {"scrolls itself while it is parsed", Page(3000, 5000, "scrollTo(0, 300)"), "0,300"},
      {"scrolls itself in its load handler", Page(3000, 5000, "onload = () => scrollBy(0, 300)"),
       "0,300"},
      {"scrolls itself to the fragment of its address",
       "<div id=\"here\" style=\"position:absolute;top:308px\"></div>" +
           Page(3000, 5000, "location.hash = 'here'"),
       "0,308"},
      {"throws and breaks its own window object",
       Page(3000, 5000,
            "window.scrollTo = window.requestAnimationFrame = null;"
            "EventTarget.prototype.addEventListener = null;"
            "throw new Error('broken');"),
       "500,1200"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Refresh(TallPage);
    ScrollTo(500, 1200);
    Refresh(c.page);
    const std::string expected =
        c.expected.empty() ? RunInTestWorld(View(), bottomRight) : c.expected;
    EXPECT_NE(expected, "0,0");
    EXPECT_EQ(Position(), expected);
  }
}

TEST_F(ScrollKeepingTest, ARefreshBeforeTheLastOneHasRestoredKeepsThePosition) {
  Refresh(TallPage);
  ScrollTo(0, 1200);
  // The first page holds back its load event, and with it the restore, for a moment after it has
  // replaced the old page; the second comes meanwhile.
  struct TLoads {
    int committed = 0;
    bool secondFinished = false;
  } loads;
  const gulong handler = g_signal_connect(
      View(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* seen = static_cast<TLoads*>(data);
        if (event == WEBKIT_LOAD_COMMITTED) ++seen->committed;
        if (event == WEBKIT_LOAD_FINISHED && seen->committed == 2) seen->secondFinished = true;
      }),
      &loads);
  Form().Memo1->SetText(
      Page(3000, 5000, "for (const end = Date.now() + 300; Date.now() < end;) {}"));
  Form().N1Click(Form().N1);
  ASSERT_TRUE(IterateUntil([&] { return loads.committed == 1; }));
  Form().Memo1->SetText(TallPage);
  Form().N1Click(Form().N1);
  ASSERT_TRUE(IterateUntil([&] { return loads.secondFinished; }));
  g_signal_handler_disconnect(View(), handler);
  EXPECT_EQ(Position(), "0,1200");
}

TEST_F(ScrollKeepingTest, NothingIsAddedToThePage) {
  Refresh(TallPage);
  ScrollTo(0, 1200);
  const std::string text = "<p id=\"p\">text</p>" + Page(10, 5000);
  Refresh(text);
  EXPECT_EQ(Position(), "0,1200");
  EXPECT_EQ(PageBytes(), text);
  EXPECT_EQ(Evaluate("document.documentElement.outerHTML"),
            "<html><head></head><body><p id=\"p\">text</p><div "
            "style=\"width:10px;height:5000px\"></div></body></html>");
  // The page's scripts see no way to the messages.
  EXPECT_EQ(Evaluate("typeof window.webkit?.messageHandlers?.scroll"), "undefined");
}

TEST_F(ScrollKeepingTest, TheEmptyPageLeavesTheNextAtItsTop) {
  Refresh(TallPage);
  ScrollTo(0, 1200);
  Refresh("");
  Refresh(TallPage);
  EXPECT_EQ(Position(), "0,0");
}

}  // namespace
