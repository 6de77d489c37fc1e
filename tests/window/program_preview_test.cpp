#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string_view>

#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/looping_page.h"
#include "tests/window/process_tree.h"
#include "tests/window/program_copy.h"
#include "tests/window/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ProgramPreviewTest, ClosingWhileThePageLoopsExitsWritesTheEditorAndEndsThePagesProcess) {
  TProgramCopy program;
  TLoopingPage page;
  ASSERT_NO_FATAL_FAILURE(StartLoopingPage(program, page));

  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), page.stored);
  // Left alone, the engine's own process would spin on for a quarter of a minute.
  EXPECT_TRUE(WaitUntil([&] { return AllEnded(page.processes); }, 5s));
}

// A page's print dialog waits for its answer in a loop of its own; every way out ends the program
// all the same.
class PrintDialogWayOutTest : public ::testing::TestWithParam<bool> {};

TEST_P(PrintDialogWayOutTest, EndsTheProgramWithTheEditorWritten) {
  TProgramCopy program;
  constexpr std::string_view lines[] = {"<script>print()</script>"};
  const std::string stored = StateFileOfLines(lines);
  WriteAll(program.StateFile(), stored);
  ASSERT_TRUE(program.Start());
  program.PressKey(XK_F5);
  ASSERT_TRUE(program.WaitForBox());

  if (GetParam()) {
    program.RequestClose();
  } else {
    program.Signal(SIGTERM);
  }
  EXPECT_EQ(program.WaitForExit(5s), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), stored);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PrintDialogWayOutTest, ::testing::Bool(),
                         [](const auto& close) { return close.param ? "Close" : "Sigterm"; });

// The files that a copy started with its user's folders in `home` left there.
std::vector<std::string> FilesIn(const fs::path& home) {
  std::vector<std::string> kept;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home)) {
    if (!entry.is_directory()) kept.push_back(fs::relative(entry.path(), home).string());
  }
  return kept;
}

TProgramCopy::TEnvironment UserFoldersIn(const fs::path& home, const fs::path& runtime) {
  return {{"HOME", home.string()},
          {"XDG_CACHE_HOME", (home / ".cache").string()},
          {"XDG_DATA_HOME", (home / ".local/share").string()},
          {"XDG_CONFIG_HOME", (home / ".config").string()},
          {"XDG_STATE_HOME", (home / ".local/state").string()},
          {"XDG_RUNTIME_DIR", runtime.string()}};
}

// Every page comes from memory: the engine keeps no cache and no site data of its own, and the
// graphics driver keeps no compiled shaders there either.
TEST(ProgramPreviewTest, ThePreviewLeavesNothingInTheUsersFolders) {
  TStateFolder home, runtime;
  TProgramCopy program;
  ASSERT_TRUE(program.Start("", UserFoldersIn(home.folder, runtime.folder)));
  program.PressKey(XK_F5);
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(FilesIn(home.folder), std::vector<std::string>{});
}

// What a page stores lives in memory only. The page shows its print dialog once it has stored.
TEST(ProgramPreviewTest, WhatAPageStoresIsNotWrittenToTheUsersFolders) {
  TStateFolder home, runtime;
  TProgramCopy program;
  constexpr std::string_view lines[] = {
      "<script>",
      "localStorage.setItem('note', 'kept'); sessionStorage.setItem('note', 'kept');",
      "const open = indexedDB.open('notes', 1);",
      "open.onupgradeneeded = () => open.result.createObjectStore('items');",
      "open.onsuccess = () => {",
      "  const write = open.result.transaction('items', 'readwrite');",
      "  write.objectStore('items').put('kept', 'note');",
      "  write.oncomplete = () => print();",
      "};",
      "</script>",
  };
  WriteAll(program.StateFile(), StateFileOfLines(lines));
  ASSERT_TRUE(program.Start("", UserFoldersIn(home.folder, runtime.folder)));
  program.PressKey(XK_F5);
  ASSERT_TRUE(program.WaitForBox());
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(5s), 0);
  EXPECT_EQ(FilesIn(home.folder), std::vector<std::string>{});
}

}  // namespace
