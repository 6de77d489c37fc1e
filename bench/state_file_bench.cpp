// The editor state file with an editor of about 10 MB (100 000 lines) and of about 100 MB, in the
// real window: the close beside a plain write and fsync of the same bytes (and a bare safe replace
// of them), for an editor changed since the file was written, one unchanged since the start read
// the file (the close compares), and one unchanged since the close before (the close has nothing
// to do); and the read at start beside setting the same text into the text buffer in one call.
// Each pair interleaved, their medians over enough runs (31 and 15) that a machine busy with other
// work moves the ratio by a few hundredths rather than tenths.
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

// What the editor holds when a start reads the file: the line of the window's design.
constexpr char StartLine[] = "Memo1\r\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shown main window, its state file in a folder of its own under $TMPDIR, the editor holding
// the text of the size last asked for.
struct TWorld {
  void Hold(int lines) {
    if (lines == lines_) return;
    lines_ = lines;
    text = EditorText(lines);
    form.Memo1->SetText(text);
    WriteEditorStateFile(path, *form.Memo1);
    bytes = ReadAll(path);
  }

  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(form.EditControl().View().gobj()); }

  TBenchWindow window;
  TForm1& form = window.Form();
  const fs::path& folder = window.Folder();
  const std::string& path = window.StatePath();
  std::string text;
  std::string bytes;

 private:
  int lines_ = 0;
};

TWorld& World(int lines) {
  static TWorld world;
  world.Hold(lines);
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

// How the editor stands to its file at a close.
enum class TCloseCase {
  // One character more or less at the end of the text than the file holds.
  Changed,
  // As the start read it: the close compares the editor with the file.
  AsRead,
  // As the close before wrote it.
  AsWritten,
};

// Puts the editor in `closeCase`, outside the time measured.
void Prepare(TWorld& world, TCloseCase closeCase) {
  if (closeCase == TCloseCase::AsRead) world.form.StateFile().Read();
  if (closeCase != TCloseCase::Changed) return;
  GtkTextIter start, end;
  gtk_text_buffer_get_end_iter(world.Buffer(), &end);
  start = end;
  if (gtk_text_iter_backward_char(&start) && gtk_text_iter_get_char(&start) == 'x')
    gtk_text_buffer_delete(world.Buffer(), &start, &end);
  else
    gtk_text_buffer_insert(world.Buffer(), &end, "x", 1);
}

// Beside the floor, a bare safe replace of the same bytes: what the rename and the folder's flush
// add, which a close that writes must pay too.
void BM_Close(benchmark::State& state, int lines, TCloseCase closeCase) {
  TWorld& world = World(lines);
  TCloseAction action = caHide;
  world.form.FormClose(&world.form, action);
  const std::string plain = (world.folder / "plain.dat").string();
  const std::string replaced = (world.folder / "replaced.dat").string();
  std::vector<double> bareReplaces;
  RunInterleaved(
      state,
      [&] {
        Prepare(world, closeCase);
        const double seconds = Seconds([&] { world.form.FormClose(&world.form, action); });
        bareReplaces.push_back(WriteAndFsync(replaced, world.bytes, true));
        return seconds;
      },
      [&] { return WriteAndFsync(plain, world.bytes, false); });
  // The text as it was, for what follows.
  if (closeCase == TCloseCase::Changed && state.iterations() % 2 == 1) {
    Prepare(world, closeCase);
    world.form.FormClose(&world.form, action);
  }
  state.counters["bare_replace_ms"] = 1000 * Median(bareReplaces);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}

// Both start from the editor as a start finds it: holding one line.
void BM_Start(benchmark::State& state, int lines) {
  TWorld& world = World(lines);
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

int main(int argc, char** argv) {
  const struct {
    const char* name;
    int lines;
    int iterations;
  } sizes[] = {{"10MB", 100000, 31}, {"100MB", 1000000, 15}};
  const struct {
    const char* name;
    TCloseCase closeCase;
  } closeCases[] = {{"changed", TCloseCase::Changed},
                    {"unchanged_as_read", TCloseCase::AsRead},
                    {"unchanged_as_written", TCloseCase::AsWritten}};
  for (const auto& size : sizes) {
    for (const auto& c : closeCases)
      benchmark::RegisterBenchmark((std::string("Close/") + size.name + "/" + c.name).c_str(),
                                   BM_Close, size.lines, c.closeCase)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(size.iterations);
    benchmark::RegisterBenchmark((std::string("Start/") + size.name).c_str(), BM_Start, size.lines)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(size.iterations);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
