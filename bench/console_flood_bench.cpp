// The window's main loop while the page logs in a loop, beside the same window with a quiet page,
// in the same run: the longest single step of the loop (what a key typed meanwhile may wait) and
// how many messages went by. Usage: console_flood_bench [SECONDS] (5 by default).
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/bench_window.h"

namespace {

constexpr char QuietPage[] = "<p>quiet</p>";
constexpr char FloodingPage[] =
    "<p>flooding</p><script>setTimeout(() => { for (let i = 0;; ++i) console.log('line ' + i); "
    "});</script>";

struct TFigures {
  // Over the whole time, and once the console's list is full (its first opening done).
  double longestStepMs, longestFullMs;
  // The steps longer than two frames.
  int longSteps;
  std::uint64_t messages;
};

TFigures Run(const char* page, int seconds) {
  TBenchWindow window;
  TForm1& form = window.Form();
  int finished = 0;
  g_signal_connect(form.WebBrowser1->View(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer count) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(count);
                   }),
                   &finished);
  IterateUntil([&] { return finished > 0; });
  form.Memo1->SetText(page);
  form.N1Click(form.N1);
  IterateUntil([&] { return finished > 1; });
  auto context = Glib::MainContext::get_default();
  TConsoleStrip& console = form.WebBrowser1->Console();
  double longest = 0, longestFull = 0;
  int longSteps = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = context->iteration(false);
    const std::chrono::duration<double, std::milli> step = std::chrono::steady_clock::now() - start;
    longest = std::max(longest, step.count());
    if (step.count() > 33) ++longSteps;
    if (console.Messages().size() == TConsoleStrip::KeptMessages)
      longestFull = std::max(longestFull, step.count());
    if (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {longest, longestFull, longSteps, console.Dropped() + console.Messages().size()};
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::stoi(argv[1]) : 5;
  const TFigures quiet = Run(QuietPage, seconds);
  const TFigures flooding = Run(FloodingPage, seconds);
  std::printf("longest main-loop step over %d s: quiet page %.1f ms, flooding page %.1f ms\n",
              seconds, quiet.longestStepMs, flooding.longestStepMs);
  std::printf("  the flooding page's once the console's list is full: %.1f ms\n",
              flooding.longestFullMs);
  std::printf("steps longer than 33 ms: quiet page %d, flooding page %d\n", quiet.longSteps,
              flooding.longSteps);
  std::printf("messages from the flooding page: %llu (%.0f a second), %zu kept\n",
              static_cast<unsigned long long>(flooding.messages),
              static_cast<double>(flooding.messages) / seconds, TConsoleStrip::KeptMessages);
}
