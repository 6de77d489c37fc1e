// The state file kept current while the user types, in the real window with an editor of about
// 10 MB: the main thread's time for one background write (snapshot, hand-over, taking in the
// result) beside the least a write on another thread costs it (a plain thread that writes and
// flushes the same bytes, its end waited for in the loop); and a keystroke's time to the screen
// while a background write runs beside one while none does. Each iteration measures both of a
// pair in turn; the counters give their medians.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gdkmm/frameclock.h>
#include <glibmm/dispatcher.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"
#include "persistence/editor_state_file.h"
#include "tests/window/x_input.h"

namespace {

constexpr int LineCount = 100000;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The shown main window, its state file in a folder of its own, the editor holding the text and
// the keyboard focus.
struct TWorld {
  TWorld() {
    form.Memo1->SetText(EditorText(LineCount));
    IterateUntil([this] { return form.Window().get_mapped(); });
    FocusWindow(form.Window());
    IterateUntil([this] { return form.Window().is_active(); });
    RunPending();
    WriteEditorStateFile(path, *form.Memo1);
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    g_signal_connect(form.EditControl().View().get_buffer()->gobj(), "changed",
                     G_CALLBACK(+[](GtkTextBuffer*, gpointer world) {
                       static_cast<TWorld*>(world)->changed = true;
                     }),
                     this);
    g_signal_connect(form.Window().get_frame_clock()->gobj(), "after-paint",
                     G_CALLBACK(+[](GdkFrameClock*, gpointer world) {
                       auto* self = static_cast<TWorld*>(world);
                       if (self->changed) self->painted = true;
                     }),
                     this);
  }

  // The main thread's seconds for one background write of the editor, from its start until its
  // end has been taken in; `wall` collects the seconds on the clock, `longest` the longest the
  // thread worked at a stretch (one turn of the loop), which is what a key may have to wait for.
  double BackgroundWrite(std::vector<double>& wall, double& longest) {
    double spent = 0;
    wall.push_back(Seconds([&] {
      const double start = ThreadSeconds();
      form.StateFile().WriteInBackground();
      auto context = Glib::MainContext::get_default();
      while (form.StateFile().Writing()) {
        const double turn = ThreadSeconds();
        context->iteration(true);
        longest = std::max(longest, ThreadSeconds() - turn);
      }
      spent = ThreadSeconds() - start;
    }));
    return spent;
  }

  // The same for a bare thread that writes and flushes the file's bytes.
  double PlainThreadWrite() {
    const std::string plain = (window.Folder() / "plain.dat").string();
    bool ended = false;
    Glib::Dispatcher done;
    done.connect([&ended] { ended = true; });
    const double start = ThreadSeconds();
    std::thread writer([&] {
      const int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) {
        if (write(fd, bytes.data(), bytes.size()) > 0) fsync(fd);
        close(fd);
      }
      done.emit();
    });
    IterateUntil([&ended] { return ended; });
    writer.join();
    return ThreadSeconds() - start;
  }

  // Seconds from a key going to the X server until the window has drawn the text it typed.
  double Keystroke(unsigned key) {
    changed = false;
    painted = false;
    return Seconds([&] {
      FakeKey(form.Window(), key, {});
      IterateUntil([this] { return painted; });
    });
  }

  TBenchWindow window;
  TForm1& form = window.Form();
  const std::string& path = window.StatePath();
  std::string bytes;
  bool changed = false;
  bool painted = false;
};

TWorld& World() {
  static TWorld world;
  return world;
}

// The figure is the background write's; the floor is the plain thread's. "wall_ms" is the
// background write's median on the clock, "longest_turn_ms" the longest turn of the loop in any
// of them.
void BM_MainThreadTimeOfABackgroundWrite(benchmark::State& state) {
  TWorld& world = World();
  std::vector<double> wall;
  double longest = 0;
  RunInterleaved(
      state, [&] { return world.BackgroundWrite(wall, longest); },
      [&] { return world.PlainThreadWrite(); });
  state.counters["wall_ms"] = 1000 * Median(wall);
  state.counters["longest_turn_ms"] = 1000 * longest;
}

// The figure is a keystroke while a background write runs; the floor is the next keystroke, with
// no write. The keys type a letter and take it back, so the text stays as it was.
void BM_KeystrokeWhileABackgroundWriteRuns(benchmark::State& state) {
  TWorld& world = World();
  int writesDoneFirst = 0;
  RunInterleaved(
      state,
      [&] {
        world.form.StateFile().WriteInBackground();
        const double seconds = world.Keystroke(XK_a);
        if (!world.form.StateFile().Writing()) ++writesDoneFirst;
        IterateUntil([&world] { return !world.form.StateFile().Writing(); });
        return seconds;
      },
      [&] { return world.Keystroke(XK_BackSpace); });
  // Keystrokes drawn only after the write had ended, which then did not overlap it throughout.
  state.counters["writes_done_first"] = writesDoneFirst;
}

}  // namespace

BENCHMARK(BM_MainThreadTimeOfABackgroundWrite)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_KeystrokeWhileABackgroundWriteRuns)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
