// What keeping the state file safe costs at a close: the backup of a 50 MB file beside a bare
// link and rename (its floor) and beside a plain copy (what a backup cost before), and the write
// of the editor in a folder of 1000 other files (each looked at for a stray temporary file)
// beside the same write in an empty folder and a bare write, flush and rename of the same bytes.
// Run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/editor_state_file.h"
#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t BackupBytes = 50 << 20;
constexpr int OtherFiles = 1000;

struct TWorld {
  TWorld() {
    WriteAll(big.path, std::string(BackupBytes, 'x'));
    for (int i = 0; i < OtherFiles; ++i)
      WriteAll(crowded.folder / ("other-" + std::to_string(i) + ".html"), "<p>");
    window.SetLines({DefaultPageTemplate[0], DefaultPageTemplate[1], DefaultPageTemplate[2]});
    WriteEditorStateFile(empty.path, *window.memo);
    bytes = ReadAll(empty.path);
  }

  TStateFolder big, empty, crowded;
  EditorWindow window;
  std::string bytes;
};

TWorld& World() {
  static TWorld world;
  return world;
}

void BM_BackUpA50MBStateFile(benchmark::State& state) {
  TWorld& world = World();
  for (auto _ : state) BackUpEditorStateFile(world.big.path);
}

void BM_BareLinkAndRename(benchmark::State& state) {
  TWorld& world = World();
  const std::string link = world.big.path + ".link";
  const std::string bak = world.big.path + ".bak";
  for (auto _ : state) {
    if (::link(world.big.path.c_str(), link.c_str()) != 0 || ::rename(link.c_str(), bak.c_str()))
      state.SkipWithError("the bare link failed");
    // The backup may already be this very file, and the rename then leaves both names.
    ::unlink(link.c_str());
  }
}

void BM_PlainCopyOfTheSameFile(benchmark::State& state) {
  TWorld& world = World();
  const std::string copy = world.big.path + ".copy";
  for (auto _ : state) fs::copy_file(world.big.path, copy, fs::copy_options::overwrite_existing);
}

void WriteIn(benchmark::State& state, const TStateFolder& folder) {
  TWorld& world = World();
  for (auto _ : state) WriteEditorStateFile(folder.path, *world.window.memo);
}

void BM_WriteInAFolderOf1000Files(benchmark::State& state) {
  WriteIn(state, World().crowded);
}

void BM_WriteInAnEmptyFolder(benchmark::State& state) {
  WriteIn(state, World().empty);
}

void BM_BareWriteFlushAndRename(benchmark::State& state) {
  TWorld& world = World();
  const std::string temporary = world.empty.path + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 ||
        ::write(fd, world.bytes.data(), world.bytes.size()) !=
            static_cast<ssize_t>(world.bytes.size()) ||
        ::fsync(fd) != 0 || ::rename(temporary.c_str(), world.empty.path.c_str()) != 0) {
      state.SkipWithError("the bare write failed");
    }
    ::close(fd);
  }
}

BENCHMARK(BM_BackUpA50MBStateFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLinkAndRename)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCopyOfTheSameFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteInAFolderOf1000Files)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteInAnEmptyFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteFlushAndRename)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
