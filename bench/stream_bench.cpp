// The stream code itself over the in-memory edit control, beside memcpy of the editor's text, and
// the heap a write needs beyond the text it writes. With the window built, gtk_stream_bench.cpp
// adds the same over the GTK edit control.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/stream_figures.h"
#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "persistence/component_writer.h"

namespace {

std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void Track(void* p) {
  std::size_t now = heapNow += malloc_usable_size(p);
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// The replaced allocation functions pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  Track(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  heapNow -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
#pragma GCC diagnostic pop

namespace {

// Discards what is written, so that only the writer's own heap is measured.
class TNullStream : public TStream {
 public:
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void*, std::int64_t count) override {
    position_ += count;
    return count;
  }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin) override { return position_ = offset; }

 private:
  std::int64_t position_ = 0;
};

void Write(benchmark::State& state, bool chinese) {
  const std::string text = StreamBenchText(chinese);
  TMemoryEditControl control;
  WriteFigure(state, control, text);

  TMemo memo(nullptr, control);
  memo.SetName("Memo1");
  TNullStream sink;
  heapPeak = heapNow.load();
  const std::size_t before = heapNow;
  WriteComponentStream(sink, memo);
  state.counters["write_heap_peak_bytes"] = static_cast<double>(heapPeak - before);
}

void Read(benchmark::State& state, bool chinese) {
  TMemoryEditControl control;
  ReadFigure(state, control, StreamBenchText(chinese));
}

[[maybe_unused]] const bool Registered = RegisterStreamFigures("", Write, Read);

}  // namespace

BENCHMARK_MAIN();
