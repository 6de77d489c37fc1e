// From N1Click to the web view's load-finished, against a bare webkit_web_view_load_bytes of the
// same bytes in the same web view, all interleaved; beside them the same bytes loaded at the page's
// origin without the refresh's own work, and loaded by the engine alone. Runs on the display it
// finds, or on its own virtual one.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "bench/interleaved.h"
#include "preview/page_origin.h"
#include "tests/window/page_scripts.h"

namespace {

// A page of about `size` bytes: many short paragraphs, as a long page typed by hand would be.
std::string PageOfSize(std::size_t size) {
  std::string page = "<html><body>\r\n";
  for (int line = 0; page.size() < size; ++line) {
    page +=
        "<p>Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog</p>\r\n";
  }
  return page + "</body></html>\r\n";
}

// Times the loads of one web view, each until its load has finished.
class TLoadClock {
 public:
  explicit TLoadClock(WebKitWebView* view) {
    g_signal_connect(view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer finished) {
                       if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(finished);
                     }),
                     &finished_);
  }

  // Runs `load` and returns the seconds until the load it starts has finished.
  template <class TLoad>
  double TimeLoad(TLoad load) {
    const int before = finished_;
    return Seconds([&] {
      load();
      IterateUntil([&] { return finished_ != before; });
    });
  }

 private:
  int finished_ = 0;
};

// The engine alone: a web view of its own context and session, with nothing of the program's, in a
// window of its own as large as the preview.
class TBareView {
 public:
  TBareView(int width, int height)
      : window_(GTK_WINDOW(gtk_window_new())),
        view_(WEBKIT_WEB_VIEW(webkit_web_view_new())),
        clock_(view_) {
    gtk_window_set_default_size(window_, width, height);
    gtk_window_set_child(window_, GTK_WIDGET(view_));
    gtk_window_present(window_);
  }
  ~TBareView() { gtk_window_destroy(window_); }
  TBareView(const TBareView&) = delete;
  TBareView& operator=(const TBareView&) = delete;

  // The seconds that load_bytes of `page` takes, with no base URI (the page stands at about:blank).
  double TimeLoad(const std::string& page) {
    return clock_.TimeLoad([&] {
      GBytes* bytes = g_bytes_new_static(page.data(), page.size());
      webkit_web_view_load_bytes(view_, bytes, "text/html", nullptr, nullptr);
      g_bytes_unref(bytes);
    });
  }

 private:
  GtkWindow* window_;
  WebKitWebView* view_;
  TLoadClock clock_;
};

class TRefreshRig {
 public:
  TRefreshRig() : clock_(View()) {
    IterateUntil([&] { return gtk_widget_get_height(GTK_WIDGET(View())) > 0; });
    bare_.emplace(gtk_widget_get_width(GTK_WIDGET(View())),
                  gtk_widget_get_height(GTK_WIDGET(View())));
    // The start page's load, and the bare view's first page, so that its process has started.
    bare_->TimeLoad("<p>start</p>");
  }

  TForm1& Form() { return window_.Form(); }

  // Lets the editor finish laying out a new text first: a user refreshes a text on screen.
  void Settle() { RunPending(); }
  WebKitWebView* View() { return Form().WebBrowser1->View(); }
  TLoadClock& Clock() { return clock_; }
  TBareView& Bare() { return *bare_; }

 private:
  TBenchWindow window_;
  TLoadClock clock_;
  std::optional<TBareView> bare_;
};

TRefreshRig& Rig() {
  static TRefreshRig rig;
  return rig;
}

// Each refresh is interleaved with a bare webkit_web_view_load_bytes of the same bytes in the same
// web view, the floor, at the page's own address, so that both stand at one origin and neither
// pays for a change of origin. Beside them, in the same rounds: the page's origin loading the bytes
// through its address without the rest of the refresh (counter origin_ms: what the refresh adds
// to that is the program's own work), and load_bytes without a base URI in a bare web view of
// the engine's (bare_ms). Each loads once untimed first, so that none pays for the web process's
// warming up.
void BM_N1Click(benchmark::State& state, std::int64_t size, bool scrolled) {
  TRefreshRig& rig = Rig();
  const std::string page = PageOfSize(static_cast<std::size_t>(size));
  rig.Form().Memo1->SetText(page);
  rig.Settle();
  auto refresh = [&] { rig.Form().N1Click(rig.Form().N1); };
  auto bareLoad = [&] {
    GBytes* bytes = g_bytes_new_static(page.data(), page.size());
    webkit_web_view_load_bytes(rig.View(), bytes, "text/html", nullptr, TPageOrigin::PageUri);
    g_bytes_unref(bytes);
  };
  auto originLoad = [&] {
    TPageOrigin::Of(rig.View()).Load(g_bytes_new_static(page.data(), page.size()));
  };
  TLoadClock& clock = rig.Clock();
  clock.TimeLoad(bareLoad);
  clock.TimeLoad(refresh);
  clock.TimeLoad(originLoad);
  rig.Bare().TimeLoad(page);
  // Scrolled to its middle, each refresh carries the position over, and the hand-over must not
  // wait for it; the bare load that follows drops it, so it is scrolled again before each.
  auto scroll = [&] {
    if (!scrolled) return;
    RunInTestWorld(rig.View(),
                   "scrollTo(0, document.scrollingElement.scrollHeight / 2);"
                   "await new Promise(requestAnimationFrame);");
  };
  std::vector<double> origin, bare;
  RunInterleaved(
      state,
      [&] {
        scroll();
        return clock.TimeLoad(refresh);
      },
      [&] {
        const double floor = clock.TimeLoad(bareLoad);
        origin.push_back(clock.TimeLoad(originLoad));
        bare.push_back(rig.Bare().TimeLoad(page));
        return floor;
      });
  state.counters["origin_ms"] = 1000 * Median(origin);
  state.counters["bare_ms"] = 1000 * Median(bare);
  state.SetBytesProcessed(state.iterations() * size);
}

struct TPageSize {
  const char* name;
  std::int64_t bytes;
};
constexpr TPageSize PageSizes[] = {
    {"10KB", 10 << 10}, {"100KB", 100 << 10}, {"1MB", 1 << 20}, {"10MB", 10 << 20}};

}  // namespace

int main(int argc, char** argv) {
  for (const TPageSize& size : PageSizes) {
    for (const bool scrolled : {false, true}) {
      const std::string name = std::string(scrolled ? "N1ClickScrolled/" : "N1Click/") + size.name;
      auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), BM_N1Click, size.bytes, scrolled)
                            ->UseManualTime()
                            ->Unit(benchmark::kMillisecond);
      // A load of many seconds is still taken a few times, so that its median means something.
      if (size.bytes >= (10 << 20))
        benchmark->Iterations(5);
      else
        benchmark->MinTime(2);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
