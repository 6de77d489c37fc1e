// One key pressed in the editor, through the X server as a user's keyboard gives it, until the
// frame that shows what it did: typing into 10 MB of text with and without MaxLength, beside the
// same key in a plain text view holding the same text; the keys that move along one long line and
// type on it; and Ctrl+V of 10 MB into the empty editor until nothing is left to do (the layout
// that follows the paste included), beside the same paste into the plain text view.
#include <benchmark/benchmark.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

#include <string>

#include "bench/bench_window.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"
#include "tests/window/x_input.h"

namespace {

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
    RunPending();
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
  double Press(unsigned keysym) {
    changed_ = painted_ = false;
    const gulong paint =
        g_signal_connect(gdk_surface_get_frame_clock(window_.get_surface()->gobj()), "after-paint",
                         G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
                           auto* target = static_cast<TKeyTarget*>(data);
                           if (target->changed_) target->painted_ = true;
                         }),
                         this);
    const double seconds = Seconds([&] {
      FakeKey(window_, keysym, {});
      IterateUntil([&] { return painted_; });
    });
    g_signal_handler_disconnect(gdk_surface_get_frame_clock(window_.get_surface()->gobj()), paint);
    return seconds;
  }

 private:
  Gtk::Window& window_;
  Gtk::TextView& view_;
  bool changed_ = false;
  bool painted_ = false;
};

// The floor: a plain text view of the editor's size, its font, no wrapping.
class TPlainWindow {
 public:
  TPlainWindow() {
    auto css = Gtk::CssProvider::create();
    css->load_from_data("textview { font-family: \"Verdana\"; font-size: 13px; }");
    view_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    view_.set_wrap_mode(Gtk::WrapMode::NONE);
    scroller_.set_policy(Gtk::PolicyType::ALWAYS, Gtk::PolicyType::ALWAYS);
    scroller_.set_child(view_);
    window_.set_child(scroller_);
    window_.set_default_size(289, 303);
    window_.present();
  }
  void SetText(const std::string& text) {
    gtk_text_buffer_set_text(view_.get_buffer()->gobj(), text.data(),
                             static_cast<int>(text.size()));
  }
  TKeyTarget& Keys() { return keys_; }

 private:
  Gtk::Window window_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView view_;
  TKeyTarget keys_{window_, view_};
};

// The shown main window and the floor.
struct TWorld {
  TWorld() { RunPending(); }

  // Both hold `text`, laid out.
  void SetText(const std::string& text) {
    form.Memo1->SetText(text);
    plain.SetText(text);
    RunPending();
  }

  TBenchWindow window;
  TForm1& form = window.Form();
  TPlainWindow plain;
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

// Minified script, as it is pasted in: one line of `length` bytes.
std::string LongLine(int length) {
  std::string line;
  while (line.size() < static_cast<std::size_t>(length))
    line += "function f(x){return x*2;}var a=f(1);";
  line.resize(static_cast<std::size_t>(length));
  return line + "\r\n";
}

struct TLineKey {
  const char* name;
  unsigned keysym;
  // Where on the line the cursor stands before the key: 0 the start, 1 the middle, 2 the end.
  int from;
};
constexpr TLineKey LineKeys[] = {{"Left", XK_Left, 2}, {"Right", XK_Right, 1}, {"Home", XK_Home, 2},
                                 {"End", XK_End, 0},   {"Up", XK_Up, 1},       {"Down", XK_Down, 1},
                                 {"Typing", XK_a, 1}};

// The plain view is the floor only where it answers at all: on a long line its cursor movement
// takes minutes.
void BM_LongLine(benchmark::State& state, int length, TLineKey key, bool withFloor) {
  TWorld& world = World();
  const std::string text = LongLine(length);
  world.form.Memo1->SetText(text);
  if (withFloor) world.plain.SetText(text);
  RunPending();
  const int offset = key.from * length / 2;
  auto press = [&](TKeyTarget& target) {
    target.PlaceCursor(offset);
    return target.Press(key.keysym);
  };
  std::function<double()> floor;
  if (withFloor) floor = [&] { return press(world.plain.Keys()); };
  auto pressInEditor = [&] { return press(EditorKeys()); };
  RunInterleaved(state, pressInEditor, floor);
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
  struct TLength {
    const char* name;
    int bytes;
    bool withFloor;
  };
  for (const TLength length : {TLength{"10KB", 10 << 10, true}, {"1MB", 1 << 20, false}}) {
    for (const TLineKey& key : LineKeys) {
      const std::string name = std::string("LongLine/") + length.name + "/" + key.name;
      configure(benchmark::RegisterBenchmark(name.c_str(), BM_LongLine, length.bytes, key,
                                             length.withFloor));
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
