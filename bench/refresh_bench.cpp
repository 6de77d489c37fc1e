// From N1Click to the web view's load-finished, against a bare webkit_web_view_load_bytes of the
// same bytes in the same web view, the two interleaved. Runs on the display it finds, or on its own
// virtual one.
#include <benchmark/benchmark.h>

#include <string>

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

class TRefreshRig {
 public:
  TRefreshRig() {
    g_signal_connect(View(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer finished) {
                       if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(finished);
                     }),
                     &finished_);
    WaitForLoad(0);
  }

  TForm1& Form() { return window_.Form(); }

  // Lets the editor finish laying out a new text first: a user refreshes a text on screen.
  void Settle() { RunPending(); }
  WebKitWebView* View() { return Form().WebBrowser1->View(); }

  // Runs `load` and returns the seconds until the load it starts has finished.
  template <class TLoad>
  double TimeLoad(TLoad load) {
    const int before = finished_;
    return Seconds([&] {
      load();
      WaitForLoad(before);
    });
  }

 private:
  void WaitForLoad(int before) {
    IterateUntil([&] { return finished_ != before; });
  }

  TBenchWindow window_;
  int finished_ = 0;
};

TRefreshRig& Rig() {
  static TRefreshRig rig;
  return rig;
}

// Each refresh is interleaved with a bare webkit_web_view_load_bytes of the same bytes in the same
// web view, the floor, at the page's own address, so that both stand at one origin and neither
// pays for a change of origin. Each loads once untimed first, so that neither pays for the web
// process's warming up.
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
  rig.TimeLoad(bareLoad);
  rig.TimeLoad(refresh);
  // Scrolled to its middle, each refresh carries the position over, and the hand-over must not
  // wait for it; the bare load that follows drops it, so it is scrolled again before each.
  auto scroll = [&] {
    if (!scrolled) return;
    RunInTestWorld(rig.View(),
                   "scrollTo(0, document.scrollingElement.scrollHeight / 2);"
                   "await new Promise(requestAnimationFrame);");
  };
  RunInterleaved(
      state,
      [&] {
        scroll();
        return rig.TimeLoad(refresh);
      },
      [&] { return rig.TimeLoad(bareLoad); });
  state.SetBytesProcessed(state.iterations() * size);
}

struct TPageSize {
  const char* name;
  std::int64_t bytes;
};
constexpr TPageSize PageSizes[] = {{"10KB", 10 << 10}, {"1MB", 1 << 20}, {"10MB", 10 << 20}};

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
