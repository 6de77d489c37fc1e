// From N1Click on a page whose script never returns to the new page's load-finished, beside
// N1Click on an idle page (the floor), interleaved. Runs on the display it finds, or on its own
// virtual one.
#include <benchmark/benchmark.h>
#include <glibmm/main.h>
#include <unistd.h>

#include <vector>

#include "bench/bench_window.h"
#include "bench/interleaved.h"
#include "tests/window/process_tree.h"

namespace {

constexpr char IdlePage[] = "<p>idle</p>";
constexpr char LoopingPage[] = "<p>held</p><script>for (;;);</script>";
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
    Iterate([&] { return finished_ > 0; });
  }

  // Shows `page` and returns once it stands: loaded, or (a page that loops while parsed)
  // computing for a tenth of a second.
  void Show(const char* page, bool loops) {
    const int committed = committed_, finished = finished_;
    Refresh(page);
    if (!loops) {
      Iterate([&] { return finished_ > finished; });
      return;
    }
    Iterate([&] { return committed_ > committed; });
    const std::vector<pid_t> processes = PageProcesses();
    const long start = ProcessorTime(processes);
    Iterate([&] { return ProcessorTime(processes) - start >= sysconf(_SC_CLK_TCK) / 10; });
  }

  // The seconds from the refresh to the new page's load-finished.
  double TimeRefresh() {
    form_.Memo1->SetText(NewPage);
    Settle();
    const int finished = finished_;
    return Seconds([&] {
      form_.N1Click(form_.N1);
      Iterate([&] { return finished_ > finished; });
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

  template <class TDone>
  static void Iterate(TDone done) {
    auto context = Glib::MainContext::get_default();
    while (!done()) context->iteration(false);
  }

  TBenchWindow window_;
  TForm1& form_ = window_.Form();
  int committed_ = 0;
  int finished_ = 0;
};

void BM_RefreshOfALoopingPage(benchmark::State& state) {
  static TRunawayRig rig;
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

}  // namespace

BENCHMARK(BM_RefreshOfALoopingPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

BENCHMARK_MAIN();
