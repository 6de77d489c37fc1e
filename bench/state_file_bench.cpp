// The editor state file with an editor of about 10 MB (100 000 lines), in the real window: the
// close (the write of the file) beside a plain write and flush of the same bytes, and the read
// at start beside setting the same text into the text buffer in one call.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "components/exception.h"
#include "persistence/editor_state_file.h"
#include "tests/window/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

constexpr int LineCount = 100000;

// About 100 bytes a line; every tenth holds text outside ASCII, stored in another form.
std::string EditorText() {
  std::string text;
  for (int i = 0; i < LineCount; ++i) {
    text += i % 10 == 9 ? "<p>刷新 " : "<p>line ";
    text += std::to_string(i);
    text += ": the quick brown fox jumps over the lazy dog, again and again and again.</p>\r\n";
  }
  return text;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunPending() {
  auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}

// The shown main window, its state file in a folder of its own, the editor holding the text.
struct TWorld {
  TWorld() {
    StartXvfbIfNoDisplay();
    application = Gtk::Application::create("org.brambleby.StateFileBench",
                                           Gio::Application::Flags::NON_UNIQUE);
    application->register_application();
    char pattern[] = "/tmp/brambleby-bench-XXXXXX";
    folder = mkdtemp(pattern);
    path = (folder / "brambleby.dat").string();
    form = CreateMainForm([this] { return path; });
    form->Show();
    RunPending();
    form->Memo1->SetText(text);
    WriteEditorStateFile(path, *form->Memo1);
    bytes = ReadAll(path);
  }
  ~TWorld() {
    form.reset();
    fs::remove_all(folder);
  }

  Glib::RefPtr<Gtk::Application> application;
  fs::path folder;
  std::string path;
  std::unique_ptr<TForm1> form;
  const std::string text = EditorText();
  std::string bytes;
};

TWorld& World() {
  static TWorld world;
  return world;
}

void BM_CloseWritesTheStateFile(benchmark::State& state) {
  TWorld& world = World();
  for (auto _ : state) {
    TCloseAction action = caHide;
    world.form->FormClose(world.form.get(), action);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

void BM_PlainWriteAndFlushOfTheSameBytes(benchmark::State& state) {
  TWorld& world = World();
  const std::string plain = (world.folder / "plain.dat").string();
  for (auto _ : state) {
    const int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 ||
        write(fd, world.bytes.data(), world.bytes.size()) !=
            static_cast<ssize_t>(world.bytes.size()) ||
        fsync(fd) != 0) {
      state.SkipWithError("the plain write failed");
    }
    close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

// Each start finds the editor holding the text already, so both replace 10 MB with 10 MB.
void BM_StartReadsTheStateFile(benchmark::State& state) {
  TWorld& world = World();
  try {
    for (auto _ : state) ReadEditorStateFile(world.path, *world.form->Memo1);
  } catch (const Exception& e) {
    state.SkipWithError(e.Message().c_str());
    return;
  }
  if (world.form->Memo1->Text() != world.text) state.SkipWithError("the text did not come back");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

void BM_SetTextIntoTheBufferInOneCall(benchmark::State& state) {
  TWorld& world = World();
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(world.form->EditControl().View().gobj());
  for (auto _ : state) {
    gtk_text_buffer_set_text(buffer, world.text.data(), static_cast<int>(world.text.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

}  // namespace

BENCHMARK(BM_CloseWritesTheStateFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteAndFlushOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartReadsTheStateFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetTextIntoTheBufferInOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
