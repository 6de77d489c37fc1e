// The editor's source view beside a plain text view of the same size and font, in one run: a text
// set until the main loop is quiet, the longest main-loop block after the first frame on the way,
// and one key in the middle of the text until the frame that shows it. The texts are HTML pages
// at and past the size that the editor still colours, and a minified script on one line; the
// editor colours whatever it allows (widgets/editor/code_colours.h).
#include <benchmark/benchmark.h>
#include <gtkmm/settings.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "bench/interleaved.h"
#include "bench/plain_text_window.h"

namespace {

using TClock = std::chrono::steady_clock;

// The loop is quiet once it has had nothing to do for this long.
constexpr auto QuietTime = std::chrono::milliseconds(300);

// A page as people write them: markup, a style sheet and a script, about `bytes` long.
std::string HtmlText(std::size_t bytes) {
  const std::string head =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<style>\r\n.row { color: #333; margin: 0 4px; }\r\n"
      "</style>\r\n</head>\r\n<body>\r\n";
  const std::string row =
      "<div class=\"row\" id=\"r\"><span>Some text &amp; more</span> <!-- a note --></div>\r\n"
      "<script>let total = 0; for (let i = 0; i < 10; ++i) { total += i * 2; }</script>\r\n";
  std::string text = head;
  while (text.size() + row.size() < bytes) text += row;
  return text + "</body>\r\n</html>\r\n";
}

// Minified script on one line.
std::string ScriptLine(std::size_t bytes) {
  std::string line = "<script>";
  while (line.size() < bytes) line += "function f(x){return x*2;}var a=f(1);";
  return line + "</script>\r\n";
}

// Whether a window painted a frame since this was made.
class TPainted {
 public:
  explicit TPainted(Gtk::Window& window)
      : clock_(gdk_surface_get_frame_clock(window.get_surface()->gobj())),
        handler_(g_signal_connect(
            clock_, "after-paint",
            G_CALLBACK(+[](GdkFrameClock*, gpointer done) { *static_cast<bool*>(done) = true; }),
            &painted_)) {}
  ~TPainted() { g_signal_handler_disconnect(clock_, handler_); }
  TPainted(const TPainted&) = delete;
  TPainted& operator=(const TPainted&) = delete;

  bool operator()() const { return painted_; }

 private:
  bool painted_ = false;
  GdkFrameClock* clock_;
  gulong handler_;
};

struct TLoopFigures {
  double quietSeconds = 0;
  double longestBlockSeconds = 0;
};

// Runs the loop from `start` until it is quiet: when it last had work, and its longest single
// piece of work after the first frame painted.
TLoopFigures RunUntilQuiet(Gtk::Window& window, TClock::time_point start) {
  const TPainted painted(window);
  TLoopFigures figures;
  auto lastBusy = TClock::now();
  auto context = Glib::MainContext::get_default();
  while (TClock::now() - lastBusy < QuietTime) {
    const auto before = TClock::now();
    const bool paintedBefore = painted();
    if (context->iteration(false)) {
      lastBusy = TClock::now();
      if (paintedBefore)
        figures.longestBlockSeconds = std::max(
            figures.longestBlockSeconds, std::chrono::duration<double>(lastBusy - before).count());
    } else {
      g_usleep(1000);
    }
  }
  figures.quietSeconds = std::chrono::duration<double>(lastBusy - start).count();
  return figures;
}

// One key typed in the middle of the text, until the frame after it.
double KeyInTheMiddle(Gtk::Window& window, Gtk::TextView& view) {
  GtkTextBuffer* buffer = view.get_buffer()->gobj();
  GtkTextIter middle;
  gtk_text_buffer_get_iter_at_offset(buffer, &middle, gtk_text_buffer_get_char_count(buffer) / 2);
  gtk_text_buffer_place_cursor(buffer, &middle);
  gtk_text_view_scroll_mark_onscreen(view.gobj(), gtk_text_buffer_get_insert(buffer));
  RunUntilQuiet(window, TClock::now());
  const TPainted painted(window);
  const double seconds = Seconds([&] {
    gtk_text_buffer_insert_interactive_at_cursor(buffer, "x", 1, TRUE);
    IterateUntil([&] { return painted(); });
  });
  return seconds;
}

struct TWorld {
  TWorld() {
    // A blinking cursor would keep the loop from ever being quiet.
    Gtk::Settings::get_default()->property_gtk_cursor_blink() = false;
    window.Form().EditControl().SetColoured(true);
    RunPending();
  }
  TBenchWindow window;
  TPlainTextWindow plain;
};

TWorld& World() {
  static TWorld world;
  return world;
}

void BM_Text(benchmark::State& state, std::string (*make)(std::size_t), std::size_t bytes) {
  TWorld& world = World();
  TForm1& form = world.window.Form();
  const std::string text = make(bytes);
  std::vector<double> blocks, floorBlocks, keys, floorKeys;
  bool coloured = false;
  RunInterleaved(
      state,
      [&] {
        form.Memo1->SetText("");
        RunUntilQuiet(form.Window(), TClock::now());
        const auto start = TClock::now();
        form.Memo1->SetText(text);
        const TLoopFigures figures = RunUntilQuiet(form.Window(), start);
        coloured = form.EditControl().ColoursShown();
        blocks.push_back(figures.longestBlockSeconds);
        keys.push_back(KeyInTheMiddle(form.Window(), form.EditControl().View()));
        return figures.quietSeconds;
      },
      [&] {
        GtkTextBuffer* buffer = world.plain.View().get_buffer()->gobj();
        gtk_text_buffer_set_text(buffer, "", 0);
        RunUntilQuiet(world.plain.Window(), TClock::now());
        const auto start = TClock::now();
        gtk_text_buffer_set_text(buffer, text.data(), static_cast<int>(text.size()));
        const TLoopFigures figures = RunUntilQuiet(world.plain.Window(), start);
        floorBlocks.push_back(figures.longestBlockSeconds);
        floorKeys.push_back(KeyInTheMiddle(world.plain.Window(), world.plain.View()));
        return figures.quietSeconds;
      });
  state.counters["coloured"] = coloured ? 1 : 0;
  state.counters["block_ms"] = 1000 * *std::max_element(blocks.begin(), blocks.end());
  state.counters["floor_block_ms"] =
      1000 * *std::max_element(floorBlocks.begin(), floorBlocks.end());
  state.counters["key_ms"] = 1000 * Median(keys);
  state.counters["floor_key_ms"] = 1000 * Median(floorKeys);
}

}  // namespace

int main(int argc, char** argv) {
  struct TCase {
    const char* name;
    std::string (*make)(std::size_t);
    std::size_t bytes;
  };
  const TCase cases[] = {
      {"Html/256KB", HtmlText, 256 << 10},     {"Html/512KB", HtmlText, 500 << 10},
      {"Html/1MB", HtmlText, 1 << 20},         {"Html/10MB", HtmlText, 10 << 20},
      {"ScriptLine/500B", ScriptLine, 480},    {"ScriptLine/1KB", ScriptLine, 900},
      {"ScriptLine/1MB", ScriptLine, 1 << 20},
  };
  for (const TCase& c : cases) {
    benchmark::RegisterBenchmark(c.name, BM_Text, c.make, c.bytes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
