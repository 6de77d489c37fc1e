// A resize of the window by 200 pixels with 10 MB in the editor, until nothing is left to do:
// the editor taking its share of the new width, beside the same resize with the editor's width
// held by its size constraints, as it was held before the split kept its share. Once with the
// lines unwrapped (both scroll bars, the program's own look) and once wrapped at the editor's
// width (a vertical bar only), where every width of the editor lays the lines out anew.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_window.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"

namespace {

TBenchWindow& Window() {
  static TBenchWindow window;
  return window;
}

// Seconds from the new size asked for to a quiet loop with the editor at its new width.
double ResizeTo(TForm1& form, int width) {
  return Seconds([&] {
    form.Window().set_default_size(width, 303);
    IterateUntil([&] {
      return form.Window().get_width() == width &&
             form.EditControl().Widget().get_allocation().get_width() == form.Memo1->Width();
    });
    RunPending();
  });
}

// Alternately wider and narrower, so that each run changes the size.
double Resize(TForm1& form) {
  const int width = form.Window().get_width() == 700 ? 900 : 700;
  return ResizeTo(form, width);
}

void BM_Resize(benchmark::State& state, TScrollStyle scrollBars) {
  TForm1& form = Window().Form();
  form.Memo1->SetScrollBars(scrollBars);
  form.Memo1->SetText(EditorText(100000));
  ResizeTo(form, 700);
  TSizeConstraints& limits = form.Memo1->Constraints();
  RunInterleaved(
      state, [&] { return Resize(form); },
      [&] {
        limits.SetMinWidth(form.Memo1->Width());
        limits.SetMaxWidth(form.Memo1->Width());
        const double seconds = Resize(form);
        limits.SetMinWidth(0);
        limits.SetMaxWidth(0);
        RunPending();
        return seconds;
      });
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [name, scrollBars] :
       {std::pair{"Resize/10MB/Unwrapped", ssBoth}, {"Resize/10MB/Wrapped", ssVertical}}) {
    benchmark::RegisterBenchmark(name, BM_Resize, scrollBars)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
