// The search bar on 10 MB of text in the real window: finding every match of a word, and
// replacing all of them until the bar has searched the new text again, with the longest time the
// main loop was kept from input and drawing meanwhile, and the one undo that takes it back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bench_window.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"

namespace {

// The longest stretch, in seconds, between two turns of the main loop while it lives: a tick
// that asks for a turn every millisecond sees how long each took.
class TLongestBlock {
 public:
  TLongestBlock() : last_(g_get_monotonic_time()) {
    source_ = g_timeout_add_full(G_PRIORITY_HIGH, 1, &TLongestBlock::Tick, this, nullptr);
  }
  ~TLongestBlock() { g_source_remove(source_); }
  TLongestBlock(const TLongestBlock&) = delete;
  TLongestBlock& operator=(const TLongestBlock&) = delete;

  double Seconds() const { return static_cast<double>(longest_) / 1e6; }

 private:
  static gboolean Tick(gpointer data) {
    auto* self = static_cast<TLongestBlock*>(data);
    const gint64 now = g_get_monotonic_time();
    self->longest_ = std::max(self->longest_, now - self->last_);
    self->last_ = now;
    return G_SOURCE_CONTINUE;
  }

  guint source_ = 0;
  gint64 last_;
  gint64 longest_ = 0;
};

TBenchWindow& Window() {
  static TBenchWindow window;
  return window;
}

const std::string& Text() {
  static const std::string text = EditorText(100000);
  return text;
}

// The bar open on the text with `pattern`, its search done.
TSearchBar& Find(const std::string& pattern, bool replace) {
  TForm1& form = Window().Form();
  TSearchBar& bar = form.SearchBar();
  bar.Open(replace);
  bar.FindEntry().set_text(pattern);
  IterateUntil([&] { return bar.Ready(); });
  return bar;
}

void BM_Find(benchmark::State& state, const char* pattern) {
  TForm1& form = Window().Form();
  form.Memo1->SetText(Text());
  RunPending();
  std::vector<double> blocks;
  for (auto _ : state) {
    TSearchBar& bar = Find("", false);
    TLongestBlock block;
    state.SetIterationTime(Seconds([&] {
      bar.FindEntry().set_text(pattern);
      IterateUntil([&] { return bar.Ready(); });
    }));
    blocks.push_back(block.Seconds());
    bar.Close();
  }
  state.counters["longest_block_ms"] = 1000 * *std::ranges::max_element(blocks);
}

void BM_ReplaceAll(benchmark::State& state, const char* pattern, const char* with) {
  TForm1& form = Window().Form();
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(form.EditControl().View().gobj());
  std::vector<double> blocks, undos;
  for (auto _ : state) {
    form.Memo1->SetText(Text());
    RunPending();
    TSearchBar& bar = Find(pattern, true);
    bar.ReplaceEntry().set_text(with);
    TLongestBlock block;
    state.SetIterationTime(Seconds([&] {
      bar.ReplaceAll();
      IterateUntil([&] { return bar.Ready(); });
    }));
    blocks.push_back(block.Seconds());
    undos.push_back(Seconds([&] {
      gtk_text_buffer_undo(buffer);
      RunPending();
    }));
    if (form.Memo1->Text() != Text()) state.SkipWithError("undo did not bring the text back");
    bar.Close();
  }
  state.counters["longest_block_ms"] = 1000 * *std::ranges::max_element(blocks);
  state.counters["undo_ms"] = 1000 * Median(undos);
}

}  // namespace

int main(int argc, char** argv) {
  auto configure = [](benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  };
  // 100 000 lines of about 100 bytes: "fox" once a line, "again" three times, "刷新" every tenth.
  configure(benchmark::RegisterBenchmark("Find/10MB/fox", BM_Find, "fox"));
  configure(benchmark::RegisterBenchmark("Find/10MB/again", BM_Find, "again"));
  configure(benchmark::RegisterBenchmark("ReplaceAll/10MB/刷新", BM_ReplaceAll, "刷新", "F5"));
  configure(benchmark::RegisterBenchmark("ReplaceAll/10MB/fox", BM_ReplaceAll, "fox", "cat"));
  configure(
      benchmark::RegisterBenchmark("ReplaceAll/10MB/again", BM_ReplaceAll, "again", "once more"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
