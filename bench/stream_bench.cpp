// Writing and reading an editor of about 10 MB to and from memory, beside a memcpy of the same
// byte count, and the heap a write needs beyond the text it writes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"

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

constexpr int LineCount = 100000;

std::string Text(bool chinese) {
  // 100 ASCII characters a line, or 34 Chinese ones (102 bytes of UTF-8): about 10 MB either way.
  constexpr const char* Chinese[] = {"刷", "新", "编", "辑", "代", "码", "显", "示"};
  std::string line;
  for (int i = 0; line.size() < 100; ++i)
    line += chinese ? Chinese[i % 8] : std::string(1, static_cast<char>('a' + i % 26));
  std::string text;
  text.reserve(LineCount * (line.size() + 2));
  for (int i = 0; i < LineCount; ++i) text.append(line).append("\r\n");
  return text;
}

struct TEditor {
  TMemoryEditControl control;
  TMemo memo{nullptr, control};
  explicit TEditor(const std::string& text) {
    memo.SetName("Memo1");
    memo.SetText(text);
  }
};

std::string Stream(TMemo& memo) {
  TMemoryStream stream;
  WriteComponentStream(stream, memo);
  return stream.Bytes();
}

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
  TEditor editor(Text(chinese));
  std::size_t bytes = Stream(editor.memo).size();
  for (auto _ : state) {
    TMemoryStream stream;
    WriteComponentStream(stream, editor.memo);
    benchmark::DoNotOptimize(stream.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));

  TNullStream sink;
  heapPeak = heapNow.load();
  std::size_t before = heapNow;
  WriteComponentStream(sink, editor.memo);
  std::size_t peak = heapPeak - before;
  state.counters["text_bytes"] = static_cast<double>(editor.memo.Text().size());
  state.counters["stream_bytes"] = static_cast<double>(bytes);
  state.counters["write_heap_peak_bytes"] = static_cast<double>(peak);
}

void Read(benchmark::State& state, bool chinese) {
  TEditor source(Text(chinese));
  std::string bytes = Stream(source.memo);
  for (auto _ : state) {
    state.PauseTiming();
    TEditor editor("");
    TMemoryStream stream(bytes);
    state.ResumeTiming();
    ReadComponentStream(stream, editor.memo);
    benchmark::DoNotOptimize(editor.control.LineCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Memcpy(benchmark::State& state, bool chinese) {
  TEditor source(Text(chinese));
  std::string bytes = Stream(source.memo);
  std::vector<char> target(bytes.size());
  for (auto _ : state) {
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(Memcpy, ascii, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, ascii, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, ascii, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Memcpy, chinese, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, chinese, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, chinese, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
