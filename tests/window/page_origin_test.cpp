#include <gdkmm/clipboard.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview/page_origin.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/x_input.h"

namespace {

// What a page's script gives: "ok " and the value it returns, or "error " and what it threw.
constexpr char Outcome[] = "document.title";

// A page whose script runs `body` as an async function once the page is rendered, and puts its
// outcome where the test reads it.
std::string PageRunning(const std::string& body) {
  return "<script>(async () => {" + body +
         "})().then(value => document.title = 'ok ' + value, "
         "error => document.title = 'error ' + error);</script>";
}

class PageOriginTest : public MainWindowTest {
 protected:
  // Renders `text` with a refresh, as F5 does, and waits until its load has finished.
  void Render(const std::string& text) {
    Form().Memo1->SetText(text);
    Form().N1->Click();
    // Counted on from the loads the page itself has gone to meanwhile.
    loads_ = std::max(loads_, LoadsFinished()) + 1;
    ASSERT_TRUE(WaitForLoads(loads_));
  }

  // Renders a page that runs `body`, and gives its outcome.
  std::string Run(const std::string& body) {
    Render(PageRunning(body));
    std::string outcome;
    EXPECT_TRUE(IterateUntil([&] { return !(outcome = Evaluate(Outcome)).empty(); }));
    return outcome;
  }

  std::string ClipboardText() {
    auto clipboard = Editor().get_clipboard();
    std::string text;
    bool done = false;
    clipboard->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
      text = clipboard->read_text_finish(result).raw();
      done = true;
    });
    EXPECT_TRUE(IterateUntil([&] { return done; }));
    return text;
  }

 private:
  int loads_ = 1;
};

// Opens the page's database, `notes`, with its one store, `items`.
constexpr char OpenNotes[] = R"js(
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('notes', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('items');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
)js";

constexpr char PutKept[] = R"js(
  await new Promise((resolve, reject) => {
    const write = db.transaction('items', 'readwrite');
    write.objectStore('items').put('kept', 'note');
    write.oncomplete = resolve;
    write.onerror = () => reject(write.error);
  });
)js";

constexpr char GetKept[] = R"js(
  return await new Promise((resolve, reject) => {
    const read = db.transaction('items').objectStore('items').get('note');
    read.onsuccess = () => resolve(read.result);
    read.onerror = () => reject(read.error);
  });
)js";

struct TPageApi {
  std::string name;
  std::string body;
  std::string outcome;
};

void PrintTo(const TPageApi& api, std::ostream* out) {
  *out << api.name;
}

class PageApiTest : public PageOriginTest, public ::testing::WithParamInterface<TPageApi> {};

TEST_P(PageApiTest, WorksInARenderedPage) {
  EXPECT_EQ(Run(GetParam().body), GetParam().outcome);
  EXPECT_EQ(Evaluate("location.href"), TPageOrigin::PageUri);
}

INSTANTIATE_TEST_SUITE_P(
    Apis, PageApiTest,
    ::testing::Values(
        TPageApi{"SecureContext", "return isSecureContext", "ok true"},
        TPageApi{"Origin", "return origin", "ok brambleby://page"},
        TPageApi{"LocalStorage", "localStorage.setItem('k', 'v'); return localStorage.getItem('k')",
                 "ok v"},
        // The page's address answers with the refresh's bytes again.
        TPageApi{"ReloadItself",
                 "if (sessionStorage.getItem('reloaded')) return 'again';"
                 "sessionStorage.setItem('reloaded', 'yes'); location.reload();"
                 "return new Promise(() => {})",
                 "ok again"},
        TPageApi{"NavigationTiming", "return performance.getEntriesByType('navigation')[0].type",
                 "ok navigate"},
        TPageApi{"SessionStorage",
                 "sessionStorage.setItem('k', 'v'); return sessionStorage.getItem('k')", "ok v"},
        TPageApi{"IndexedDb", std::string(OpenNotes) + PutKept + GetKept, "ok kept"},
        TPageApi{"CryptoSubtle",
                 "const hash = await crypto.subtle.digest('SHA-256', "
                 "new TextEncoder().encode('abc'));"
                 "return [...new Uint8Array(hash).slice(0, 4)]"
                 ".map(b => b.toString(16).padStart(2, '0')).join('')",
                 "ok ba7816bf"},
        TPageApi{"Canvas",
                 "const context = document.createElement('canvas').getContext('2d');"
                 "context.fillStyle = '#ff0000'; context.fillRect(0, 0, 1, 1);"
                 "return context.getImageData(0, 0, 1, 1).data.join(',')",
                 "ok 255,0,0,255"},
        TPageApi{"WebGl", "return !!document.createElement('canvas').getContext('webgl')",
                 "ok true"},
        TPageApi{"BlobWorker",
                 "const worker = new Worker(URL.createObjectURL(new Blob(['postMessage(6 * 7)'])));"
                 "return await new Promise(resolve => worker.onmessage = e => resolve(e.data))",
                 "ok 42"},
        TPageApi{"WebAssembly",
                 "const module = await WebAssembly.instantiate("
                 "new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));"
                 "return module.instance instanceof WebAssembly.Instance",
                 "ok true"},
        TPageApi{"DynamicImport",
                 "const source = new Blob(['export default 6 * 7'], {type: 'text/javascript'});"
                 "return (await import(URL.createObjectURL(source))).default",
                 "ok 42"}),
    [](const auto& api) { return api.param.name; });

// A store, with how a page puts "kept" in it and how a later page reads it back.
struct TPageStore {
  std::string name;
  std::string put;
  std::string get;
};

void PrintTo(const TPageStore& store, std::ostream* out) {
  *out << store.name;
}

class PageStoreTest : public PageOriginTest, public ::testing::WithParamInterface<TPageStore> {};

TEST_P(PageStoreTest, WhatOneRefreshsPageStoresTheNextReads) {
  ASSERT_EQ(Run(GetParam().put), "ok undefined");
  EXPECT_EQ(Run(GetParam().get), "ok kept");
}

// The page's process that a refresh ends (the page hangs) takes nothing stored with it.
TEST_P(PageStoreTest, WhatAHungPageStoredTheNextReads) {
  ASSERT_EQ(Run(GetParam().put), "ok undefined");
  Render("<script>onload = () => setTimeout(() => { for (;;); })</script>");
  EXPECT_EQ(Run(GetParam().get), "ok kept");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PageStoreTest,
    ::testing::Values(TPageStore{"LocalStorage", "localStorage.setItem('note', 'kept')",
                                 "return localStorage.getItem('note')"},
                      TPageStore{"SessionStorage", "sessionStorage.setItem('note', 'kept')",
                                 "return sessionStorage.getItem('note')"},
                      TPageStore{"IndexedDb", std::string(OpenNotes) + PutKept,
                                 std::string(OpenNotes) + GetKept}),
    [](const auto& store) { return store.param.name; });

// A refresh's page has its place in the view's history, as an opened page has: after the page has
// followed a link, going back (the view's menu, a mouse's back button, history.back()) shows it
// again, also after an earlier page had gone the same way.
TEST_F(PageOriginTest, GoingBackAfterALinkShowsThePageAgain) {
  const auto standsAt = [&](const std::string& uri) {
    return IterateUntil([&] {
      const char* shown = webkit_web_view_get_uri(View());
      return shown && shown == uri && !webkit_web_view_is_loading(View());
    });
  };
  for (const char* text : {"first", "mine"}) {
    Render(std::string("<p>") + text + "</p>");
    Evaluate("location.href = 'about:blank'");
    ASSERT_TRUE(standsAt("about:blank"));
  }
  ASSERT_TRUE(webkit_web_view_can_go_back(View()));
  webkit_web_view_go_back(View());
  ASSERT_TRUE(standsAt(TPageOrigin::PageUri));
  EXPECT_EQ(Evaluate("document.body.textContent"), "mine");
}

// The page writes to the clipboard when the user clicks its button, as a copy button does.
TEST_F(PageOriginTest, APagesButtonPutsTextOnTheClipboard) {
  if (webkit_get_major_version() == 2 && webkit_get_minor_version() >= 52)
    GTEST_SKIP() << "WebKitGTK 2.52 lets a page write the clipboard only if it may read it too, "
                    "which the preview does not allow";
  Render(
      "<button style=\"position: fixed; inset: 0; width: 100%; height: 100%\" "
      "onclick=\"navigator.clipboard.writeText('复制的 text').then("
      "() => document.title = 'written', error => document.title = 'error ' + error)\">"
      "copy</button>");
  FakeClick(Form().WebBrowser1->Widget(), 40, 40, 1);
  std::string outcome;
  ASSERT_TRUE(IterateUntil([&] { return !(outcome = Evaluate(Outcome)).empty(); }));
  EXPECT_EQ(outcome, "written");
  EXPECT_EQ(ClipboardText(), "复制的 text");
}

// A page may write the clipboard but never read what the user copied, by either way a script has.
TEST_F(PageOriginTest, APageCannotReadTheClipboard) {
  Editor().get_clipboard()->set_text("the user's secret");
  Render(
      "<textarea id=\"field\"></textarea><button style=\"position: fixed; inset: 0; width: "
      "100%; height: 100%\" onclick=\"field.focus(); const pasted = document.execCommand('paste');"
      "navigator.clipboard.readText().then(text => document.title = 'read ' + text, "
      "() => document.title = 'refused ' + pasted + ' ' + field.value)\">paste</button>");
  FakeClick(Form().WebBrowser1->Widget(), 40, 40, 1);
  std::string outcome;
  ASSERT_TRUE(IterateUntil([&] { return !(outcome = Evaluate(Outcome)).empty(); }));
  EXPECT_EQ(outcome, "refused false");
}

// An address a page may try to go to, and whether it may.
struct TDestination {
  std::string name;
  std::string uri;
  bool allowed;
};

void PrintTo(const TDestination& destination, std::ostream* out) {
  *out << destination.uri;
}

class PageDestinationTest : public PageOriginTest,
                            public ::testing::WithParamInterface<TDestination> {
 protected:
  void SetUp() override {
    PageOriginTest::SetUp();
    g_signal_connect(View(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer uris) {
                       if (event == WEBKIT_LOAD_COMMITTED)
                         static_cast<TUris*>(uris)->push_back(webkit_web_view_get_uri(view));
                     }),
                     &reached_);
    g_signal_connect(
        View(), "load-failed",
        G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char* uri, GError*, gpointer uris) {
          static_cast<TUris*>(uris)->push_back(uri);
          return gboolean{FALSE};
        }),
        &reached_);
  }
  void TearDown() override {
    g_signal_handlers_disconnect_by_data(View(), &reached_);
    PageOriginTest::TearDown();
  }

  using TUris = std::vector<std::string>;
  // Where each page load went, or failed to go, from the test's start on.
  TUris reached_;
};

// What a frame of the page holds: "nothing" when it stayed empty.
constexpr char FrameHolds[] = R"js((() => {
  const frame = document.querySelector('iframe').contentWindow;
  if (!frame) return 'nothing';
  try {
    return frame.location.href === 'about:blank' ? 'nothing' : frame.location.href;
  } catch (error) {
    return 'another origin';
  }
})())js";

// A frame of the page holds nothing of an address that the page may not go to.
class RefusedFrameTest : public PageOriginTest,
                         public ::testing::WithParamInterface<TDestination> {};

TEST_P(RefusedFrameTest, HoldsNothingOfTheAddress) {
  // The page's load ends once its frame has gone where it may.
  Render("<iframe src=\"" + GetParam().uri + "\"></iframe>");
  EXPECT_EQ(Evaluate(FrameHolds), "nothing");
}

// The page follows a link in its own frame; a refused one leaves it where it is. Every message of
// the page's process comes in order, so the navigation has been decided by the time the title
// that the page gives next has come.
TEST_P(PageDestinationTest, ThePageGoesOnlyWhereItMay) {
  Render("<a id=\"link\" href=\"" + GetParam().uri +
         "\">away</a><script>onload = () => { link.click(); document.title = 'clicked' }"
         "</script>");
  ASSERT_TRUE(IterateUntil([&] {
    const char* title = webkit_web_view_get_title(View());
    return title && std::string(title) == "clicked";
  }));
  if (GetParam().allowed) {
    // Nothing answers there: the load fails, as it would on the web.
    EXPECT_TRUE(IterateUntil([&] { return reached_.size() > 1; }));
    EXPECT_EQ(reached_, (TUris{TPageOrigin::PageUri, GetParam().uri}));
  } else {
    Render("<p>next</p>");
    EXPECT_EQ(reached_, (TUris{TPageOrigin::PageUri, TPageOrigin::PageUri}));
  }
}

const TDestination Refused[] = {
    {"AnotherAddressOfTheScheme", "brambleby://other/", false},
    {"AnotherPathOfThePage", "brambleby://page/other.html", false},
    {"ALocalFile", "file:///etc/hostname", false},
};

std::string DestinationName(const ::testing::TestParamInfo<TDestination>& destination) {
  return destination.param.name;
}

INSTANTIATE_TEST_SUITE_P(Destinations, RefusedFrameTest, ::testing::ValuesIn(Refused),
                         DestinationName);

INSTANTIATE_TEST_SUITE_P(Destinations, PageDestinationTest,
                         ::testing::Values(Refused[0], Refused[1], Refused[2],
                                           // A port of the loopback where nothing answers.
                                           TDestination{"TheWeb", "https://127.0.0.1:2/", true}),
                         DestinationName);

}  // namespace
