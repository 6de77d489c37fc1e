// The stream's text conversions beside GLib's for the same texts of about 10 MB: UTF-8 to UTF-16LE
// and back (the editor's lines as the stream stores them, tag 0x12), and Windows-1252 to UTF-8
// (tags 0x06 and 0x0C), each pair interleaved. The ratio is ours over GLib's.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>

#include "bench/interleaved.h"
#include "bench/stream_figures.h"
#include "components/text_encoding.h"

namespace {

// `ours` appends its result to a string; `glib` returns it, to be freed.
template <class TOurs, class TGLib>
void Compare(benchmark::State& state, TOurs ours, TGLib glib) {
  std::string out;
  RunInterleaved(
      state,
      [&] {
        out.clear();
        return Seconds([&] { ours(out); });
      },
      [&] {
        return Seconds([&] {
          gpointer made = glib();
          benchmark::DoNotOptimize(made);
          g_free(made);
        });
      });
}

void Utf16FromUtf8(benchmark::State& state, bool chinese) {
  const std::string text = StreamBenchText(chinese);
  Compare(
      state, [&](std::string& out) { AppendUtf16Le(out, text); },
      [&] {
        return g_utf8_to_utf16(text.data(), static_cast<glong>(text.size()), nullptr, nullptr,
                               nullptr);
      });
}

void Utf8FromUtf16(benchmark::State& state, bool chinese) {
  std::string units;
  AppendUtf16Le(units, StreamBenchText(chinese));
  Compare(
      state, [&](std::string& out) { AppendUtf8FromUtf16Le(out, units); },
      [&] {
        return g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units.data()),
                               static_cast<glong>(units.size() / 2), nullptr, nullptr, nullptr);
      });
}

// Lines of Western text outside ASCII: "café" and the euro sign, as Windows-1252 holds them.
void Utf8FromWindows1252(benchmark::State& state) {
  std::string bytes;
  while (bytes.size() < (10 << 20)) bytes += "caf\xE9 au lait \x80 3,50 \x96 na\xEFve\r\n";
  Compare(
      state, [&](std::string& out) { AppendUtf8FromWindows1252(out, bytes); },
      [&] {
        return g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", "WINDOWS-1252",
                         nullptr, nullptr, nullptr);
      });
}

BENCHMARK_CAPTURE(Utf16FromUtf8, ascii, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Utf16FromUtf8, chinese, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Utf8FromUtf16, ascii, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Utf8FromUtf16, chinese, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8FromWindows1252)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
