// From N1Click on a page whose script never returns to the new page's load-finished, beside
// N1Click on an idle page (the floor), interleaved. Runs on the display it finds, or on its own
// virtual one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "bench/interleaved.h"
#include "tests/window/process_tree.h"

namespace {

constexpr char IdlePage[] = "<p>idle</p>";
constexpr char LoopingPage[] = "<p>held</p><script>for (;;);</script>";
constexpr char LoopingAfterLoad[] =
    "<p>held</p><script>onload = () => setTimeout(() => { for (;;); })</script>";
constexpr char NewPage[] = "<p>new</p>";

class TRunawayRig {
 public:
  TRunawayRig() {
    g_signal_connect(View(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer rig) {
                       auto* self = static_cast<TRunawayRig*>(rig);
                       if (event == WEBKIT_LOAD_COMMITTED) ++self->committed_;
                       if (event == WEBKIT_LOAD_FINISHED) ++self->finished_;
                     }),
                     this);
    IterateUntil([&] { return finished_ > 0; });
  }

  // Shows `page` and returns once it stands: loaded, or (a page that loops while parsed)
  // computing for a tenth of a second.
  void Show(const char* page, bool loops) {
    const int committed = committed_, finished = finished_;
    Refresh(page);
    if (!loops) {
      IterateUntil([&] { return finished_ > finished; });
      return;
    }
    WaitUntilComputing(committed);
  }

  // Shows a page that loops after its load and returns once the bar says it does not respond.
  void ShowNotResponding() {
    const int committed = committed_;
    Refresh(LoopingAfterLoad);
    WaitUntilComputing(committed);
    IterateUntil([&] { return form_.WebBrowser1->ProcessBar().get_visible(); });
  }

  // Until a page committed after `committed` has had its process compute for a tenth of a second.
  void WaitUntilComputing(int committed) {
    IterateUntil([&] { return committed_ > committed; });
    const std::vector<pid_t> processes = PageProcesses();
    const long start = ProcessorTime(processes);
    PollUntil([&] { return ProcessorTime(processes) - start >= sysconf(_SC_CLK_TCK) / 10; });
  }

  // The seconds from the refresh to the new page's load-finished.
  double TimeRefresh() {
    form_.Memo1->SetText(NewPage);
    Settle();
    const int finished = finished_;
    return Seconds([&] {
      form_.N1Click(form_.N1);
      IterateUntil([&] { return finished_ > finished; });
    });
  }

 private:
  WebKitWebView* View() { return form_.WebBrowser1->View(); }

  void Refresh(const char* text) {
    form_.Memo1->SetText(text);
    Settle();
    form_.N1Click(form_.N1);
  }

  // A user refreshes a text on screen: the editor has laid it out.
  static void Settle() { RunPending(); }

  // For what no event tells of (another process's time): the loop's events run meanwhile, and
  // the process is looked at every millisecond; fails after a minute, as IterateUntil does.
  template <class TDone>
  static void PollUntil(TDone done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit)
        throw std::runtime_error("no answer in a minute");
      RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  TBenchWindow window_;
  TForm1& form_ = window_.Form();
  int committed_ = 0;
  int finished_ = 0;
};

TRunawayRig& Rig() {
  static TRunawayRig rig;
  return rig;
}

void BM_RefreshOfALoopingPage(benchmark::State& state) {
  TRunawayRig& rig = Rig();
  RunInterleaved(
      state,
      [&] {
        rig.Show(LoopingPage, true);
        return rig.TimeRefresh();
      },
      [&] {
        rig.Show(IdlePage, false);
        return rig.TimeRefresh();
      });
}

// The page has looped for a few seconds, and the bar says so: the refresh need not ask first.
void BM_RefreshOfAPageNotResponding(benchmark::State& state) {
  TRunawayRig& rig = Rig();
  RunInterleaved(
      state,
      [&] {
        rig.ShowNotResponding();
        return rig.TimeRefresh();
      },
      [&] {
        rig.Show(IdlePage, false);
        return rig.TimeRefresh();
      });
}

}  // namespace

BENCHMARK(BM_RefreshOfALoopingPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_RefreshOfAPageNotResponding)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

BENCHMARK_MAIN();
