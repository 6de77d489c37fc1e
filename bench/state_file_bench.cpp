// The editor state file with an editor of about 10 MB (100 000 lines), in the real window: the
// close (the write of the file) beside a plain write and fsync of the same bytes (and a bare safe
// replace of them), and the read at start beside setting the same text into the text buffer in
// one call; each pair interleaved.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"
#include "components/exception.h"
#include "persistence/editor_state_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int LineCount = 100000;
// What the editor holds when a start reads the file: the line of the window's design.
constexpr char StartLine[] = "Memo1\r\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shown main window, its state file in a folder of its own under $TMPDIR, the editor holding
// the text.
struct TWorld {
  TWorld() {
    form.Memo1->SetText(text);
    WriteEditorStateFile(path, *form.Memo1);
    bytes = ReadAll(path);
  }

  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(form.EditControl().View().gobj()); }

  TBenchWindow window;
  TForm1& form = window.Form();
  const fs::path& folder = window.Folder();
  const std::string& path = window.StatePath();
  const std::string text = EditorText(LineCount);
  std::string bytes;
};

TWorld& World() {
  static TWorld world;
  return world;
}

// The same bytes written and flushed to `path`, plainly, or as a safe replace does it: into a new
// file beside it, renamed over it, the folder flushed.
double WriteAndFsync(const std::string& path, const std::string& bytes, bool replace) {
  bool written = false;
  const double seconds = Seconds([&] {
    const std::string target = replace ? path + ".new" : path;
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    written = fd >= 0 &&
              write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!replace) return;
    written = written && rename(target.c_str(), path.c_str()) == 0;
    const int folder = open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    written = written && folder >= 0 && fsync(folder) == 0;
    if (folder >= 0) close(folder);
  });
  if (!written) throw std::runtime_error("the plain write failed");
  return seconds;
}

// Beside the floor, a bare safe replace of the same bytes: what the rename and the folder's flush
// add, which the close must pay too.
void BM_Close(benchmark::State& state) {
  TWorld& world = World();
  world.form.Memo1->SetText(world.text);
  const std::string plain = (world.folder / "plain.dat").string();
  const std::string replaced = (world.folder / "replaced.dat").string();
  std::vector<double> bareReplaces;
  RunInterleaved(
      state,
      [&] {
        TCloseAction action = caHide;
        const double seconds = Seconds([&] { world.form.FormClose(&world.form, action); });
        bareReplaces.push_back(WriteAndFsync(replaced, world.bytes, true));
        return seconds;
      },
      [&] { return WriteAndFsync(plain, world.bytes, false); });
  state.counters["bare_replace_ms"] = 1000 * Median(bareReplaces);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

// Both start from the editor as a start finds it: holding one line.
void BM_Start(benchmark::State& state) {
  TWorld& world = World();
  bool whole = true;
  try {
    RunInterleaved(
        state,
        [&] {
          world.form.Memo1->SetText(StartLine);
          const double seconds =
              Seconds([&] { ReadEditorStateFile(world.path, *world.form.Memo1); });
          whole = whole && world.form.Memo1->Text() == world.text;
          return seconds;
        },
        [&] {
          world.form.Memo1->SetText(StartLine);
          return Seconds([&] {
            gtk_text_buffer_set_text(world.Buffer(), world.text.data(),
                                     static_cast<int>(world.text.size()));
          });
        });
  } catch (const Exception& e) {
    state.SkipWithError(e.Message().c_str());
    return;
  }
  if (!whole) state.SkipWithError("the text did not come back");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

}  // namespace

BENCHMARK(BM_Close)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
