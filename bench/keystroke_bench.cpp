// One key pressed in the editor, through the X server as a user's keyboard gives it, until the
// frame that shows what it did: typing into 10 MB of text with and without MaxLength, beside the
// same key in a plain text view holding the same text; each key that moves, selects or types on a
// line of a megabyte (prose, CJK, emoji, minified script), to its frame and until nothing is left
// to do, beside the plain text view holding the same buffer; and Ctrl+V of 10 MB into the empty
// editor until nothing is left to do (the layout that follows the paste included), beside the same
// paste into the plain text view.
#include <benchmark/benchmark.h>
#include <glibmm/utility.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_window.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"
#include "bench/plain_text_window.h"
#include "tests/window/x_input.h"

namespace {

constexpr gint64 QuietSpan = 300 * 1000;
// An event handled faster than this is no work of the key's: the page's watches tick twice a
// second whatever the editor does.
constexpr gint64 WorkSpan = 1000;

// Handles the main loop's events until no work has come for QuietSpan; when the last work ended.
gint64 LastBusy() {
  auto context = Glib::MainContext::get_default();
  gint64 last = g_get_monotonic_time();
  while (g_get_monotonic_time() - last < QuietSpan) {
    const gint64 before = g_get_monotonic_time();
    if (!context->iteration(false)) {
      g_usleep(500);
      continue;
    }
    const gint64 after = g_get_monotonic_time();
    if (after - before >= WorkSpan) last = after;
  }
  return last;
}

// A text view in a window, and the keys pressed in it.
class TKeyTarget {
 public:
  TKeyTarget(Gtk::Window& window, Gtk::TextView& view) : window_(window), view_(view) {
    GtkTextBuffer* buffer = view.get_buffer()->gobj();
    auto changed =
        +[](GtkTextBuffer*, gpointer target) { static_cast<TKeyTarget*>(target)->changed_ = true; };
    g_signal_connect(buffer, "changed", G_CALLBACK(changed), this);
    g_signal_connect(buffer, "mark-set",
                     G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter*, GtkTextMark*, gpointer target) {
                       static_cast<TKeyTarget*>(target)->changed_ = true;
                     }),
                     this);
  }

  // The text view's buffer with the cursor at `offset` (-1: the end), shown, laid out, focused.
  void PlaceCursor(int offset) {
    GtkTextBuffer* buffer = view_.get_buffer()->gobj();
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(buffer, &at, offset);
    gtk_text_buffer_place_cursor(buffer, &at);
    gtk_text_view_scroll_mark_onscreen(view_.gobj(), gtk_text_buffer_get_insert(buffer));
    FocusWindow(window_);
    view_.grab_focus();
    IterateUntil([&] { return window_.is_active() && view_.has_focus(); });
    // The view's animated scroll to the cursor ends before the key.
    LastBusy();
  }

  // The seconds from Ctrl+V to the end of all the work that follows it, into the empty view.
  double Paste() {
    GtkTextBuffer* buffer = view_.get_buffer()->gobj();
    gtk_text_buffer_set_text(buffer, "", 0);
    PlaceCursor(0);
    return Seconds([&] {
      FakeKey(window_, XK_v, {XK_Control_L});
      IterateUntil([&] { return gtk_text_buffer_get_char_count(buffer) > 0; });
      RunPending();
    });
  }

  // The seconds from the key's press to the end of the frame that shows its effect.
  double Press(unsigned keysym) { return PressUntilQuiet(keysym, {}, false).frame; }

  struct TTimes {
    double frame;
    // To the end of the last work that follows the key: the last event handled before the main
    // loop stays idle for QuietSpan.
    double quiet;
  };
  TTimes PressUntilQuiet(unsigned keysym, const std::vector<unsigned>& modifiers,
                         bool quiet = true) {
    changed_ = painted_ = false;
    const gulong paint =
        g_signal_connect(gdk_surface_get_frame_clock(window_.get_surface()->gobj()), "after-paint",
                         G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
                           auto* target = static_cast<TKeyTarget*>(data);
                           if (target->changed_) target->painted_ = true;
                         }),
                         this);
    const gint64 start = g_get_monotonic_time();
    FakeKey(window_, keysym, modifiers);
    IterateUntil([&] { return painted_; });
    const gint64 painted = g_get_monotonic_time();
    g_signal_handler_disconnect(gdk_surface_get_frame_clock(window_.get_surface()->gobj()), paint);
    const gint64 last = quiet ? std::max(painted, LastBusy()) : painted;
    return {static_cast<double>(painted - start) / G_USEC_PER_SEC,
            static_cast<double>(last - start) / G_USEC_PER_SEC};
  }

 private:
  Gtk::Window& window_;
  Gtk::TextView& view_;
  bool changed_ = false;
  bool painted_ = false;
};

// The floor and the keys pressed in it.
struct TPlainTarget {
  TPlainTextWindow window;
  TKeyTarget keys{window.Window(), window.View()};
  void SetText(const std::string& text) { window.SetText(text); }
  TKeyTarget& Keys() { return keys; }
};

// The shown main window and the floor.
struct TWorld {
  // The cursor does not blink: each blink costs a frame in any text view.
  TWorld() {
    g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
    RunPending();
  }

  // Both hold `text`, laid out.
  void SetText(const std::string& text) {
    form.Memo1->SetText(text);
    plain.SetText(text);
    RunPending();
  }

  TBenchWindow window;
  TForm1& form = window.Form();
  TPlainTarget plain;
};

TWorld& World() {
  static TWorld world;
  return world;
}

TKeyTarget& EditorKeys() {
  static TKeyTarget keys(World().form.Window(), World().form.EditControl().View());
  return keys;
}

void BM_Typing(benchmark::State& state, int maxLength) {
  TWorld& world = World();
  world.form.Memo1->SetMaxLength(maxLength);
  world.SetText(EditorText(100000));
  RunInterleaved(
      state,
      [&] {
        EditorKeys().PlaceCursor(0);
        return EditorKeys().Press(XK_a);
      },
      [&] {
        world.plain.Keys().PlaceCursor(0);
        return world.plain.Keys().Press(XK_a);
      });
  world.form.Memo1->SetMaxLength(0);
}

void BM_Paste(benchmark::State& state) {
  TWorld& world = World();
  const std::string text = EditorText(100000);
  gdk_clipboard_set_text(world.form.Window().get_clipboard()->gobj(), text.c_str());
  RunInterleaved(
      state, [&] { return EditorKeys().Paste(); }, [&] { return world.plain.Keys().Paste(); });
}

// One line of `bytes` bytes or a little less, made of `unit` over and over.
std::string Repeated(std::string_view unit, int bytes) {
  std::string line;
  while (line.size() + unit.size() <= static_cast<std::size_t>(bytes)) line += unit;
  return line;
}

struct TLineKind {
  const char* name;
  std::string_view unit;
};
// Prose, CJK (three bytes a character), emoji with skin tones and joiners (graphemes of up to
// eleven code points), and minified script as it is pasted in.
constexpr TLineKind LineKinds[] = {
    {"ASCII", "the quick brown fox jumps over the lazy dog. "},
    {"CJK", "\u5237\u65b0\u9875\u9762\u7684\u65f6\u5019\u8bf7\u7a0d\u7b49\u3002"},
    {"Emoji", "\U0001F600\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467 "},
    {"Script", "function f(x){return x*2;}var a=f(1);"}};

struct TLineKey {
  const char* name;
  unsigned keysym;
  std::vector<unsigned> modifiers;
  // Where on the line the cursor stands before the key: 0 the start, 1 the middle, 2 the end.
  int from;
};
const TLineKey LineKeys[] = {{"Left", XK_Left, {}, 1},
                             {"Right", XK_Right, {}, 1},
                             {"Home", XK_Home, {}, 2},
                             {"End", XK_End, {}, 0},
                             {"Up", XK_Up, {}, 1},
                             {"Down", XK_Down, {}, 1},
                             {"ShiftLeft", XK_Left, {XK_Shift_L}, 1},
                             {"ShiftEnd", XK_End, {XK_Shift_L}, 1},
                             {"ShiftHome", XK_Home, {XK_Shift_L}, 1},
                             {"Typing", XK_a, {}, 1},
                             {"BackSpace", XK_BackSpace, {}, 1},
                             {"Delete", XK_Delete, {}, 1}};

// The key on the line, in the editor and in the floor: the plain view holding the editor's own
// buffer, its pieces as lines (the plain view cannot take the whole line: its cursor movement on
// it takes minutes). Each figure is the time to the frame that shows the key, and the time until
// nothing is left to do.
void BM_LongLine(benchmark::State& state, const std::string& line, const TLineKey& key) {
  TWorld& world = World();
  world.form.Memo1->SetText(line + "\r\n");
  GtkTextBuffer* buffer = world.form.EditControl().View().get_buffer()->gobj();
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  const auto pieces =
      Glib::make_unique_ptr_gfree(gtk_text_buffer_get_text(buffer, &start, &end, TRUE));
  world.plain.SetText(pieces.get());
  RunPending();
  // The same place in both: the editor's soft breaks are characters of its buffer too.
  const int offset = key.from * (gtk_text_buffer_get_char_count(buffer) - 1) / 2;
  std::vector<double> frames, quiets, floorFrames, floorQuiets;
  auto press = [&](TKeyTarget& target, std::vector<double>& frame, std::vector<double>& quiet) {
    target.PlaceCursor(offset);
    const TKeyTarget::TTimes times = target.PressUntilQuiet(key.keysym, key.modifiers);
    frame.push_back(times.frame);
    quiet.push_back(times.quiet);
    return times.quiet;
  };
  for (auto _ : state) {
    state.SetIterationTime(press(EditorKeys(), frames, quiets));
    press(world.plain.Keys(), floorFrames, floorQuiets);
  }
  state.counters["frame_ms"] = 1000 * Median(frames);
  state.counters["quiet_ms"] = 1000 * Median(quiets);
  state.counters["floor_frame_ms"] = 1000 * Median(floorFrames);
  state.counters["floor_quiet_ms"] = 1000 * Median(floorQuiets);
}

}  // namespace

int main(int argc, char** argv) {
  auto configure = [](benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
  };
  configure(benchmark::RegisterBenchmark("Typing/10MB", BM_Typing, 0));
  configure(benchmark::RegisterBenchmark("TypingMaxLength/10MB", BM_Typing, 1 << 30));
  benchmark::RegisterBenchmark("Paste/10MB", BM_Paste)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  // Each key on a line of a megabyte of each kind, to its frame and to quiet.
  for (const TLineKind& kind : LineKinds) {
    const std::string line = Repeated(kind.unit, 1 << 20);
    for (const TLineKey& key : LineKeys) {
      const std::string name = std::string("LongLine/1MB/") + kind.name + "/" + key.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_LongLine, line, key)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
