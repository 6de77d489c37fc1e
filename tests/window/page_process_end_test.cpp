#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/looping_page.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/process_tree.h"
#include "tests/window/program_copy.h"
#include "tests/window/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TWayOut {
  const char* what;
  int signal;
  // The editor is written on the way out; a kill leaves the last background write.
  bool writes;
};

class PageProcessEndTest : public ::testing::TestWithParam<TWayOut> {};

// A page that runs in a loop would keep its process busy for many seconds after the program has
// gone: the engine's process notices the program's end only when the page yields, or after a
// timeout of its own.
TEST_P(PageProcessEndTest, ThePageInALoopEndsWithTheProgram) {
  TProgramCopy program;
  TLoopingPage page;
  ASSERT_NO_FATAL_FAILURE(StartLoopingPage(program, page));
  fs::remove(program.StateFile());

  program.Signal(GetParam().signal);
  const auto status = program.WaitForExit();
  if (GetParam().writes) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAll(program.StateFile()), page.stored);
  } else {
    EXPECT_EQ(status, std::nullopt);
  }
  // Well short of the engine's own timeout; the way out itself takes well under a second.
  EXPECT_TRUE(WaitUntil([&] { return AllEnded(page.processes); }, 5s));
}

constexpr TWayOut WaysOut[] = {
    {"Sigint", SIGINT, true},
    {"Sigterm", SIGTERM, true},
    {"Sigkill", SIGKILL, false},
};

INSTANTIATE_TEST_SUITE_P(WaysOut, PageProcessEndTest, ::testing::ValuesIn(WaysOut), CaseName);

// The watch ends only the pages of its own program: the web view of this test's window, whose
// process lies beside the copy rather than below it, goes on.
class PageProcessWatchTest : public MainWindowTest {};

TEST_F(PageProcessWatchTest, LeavesTheWebProcessesOfOtherProgramsAlone) {
  ASSERT_TRUE(IterateUntil([] { return !PageProcesses().empty(); }));
  const std::vector<pid_t> ours = PageProcesses();
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  std::vector<pid_t> pages;
  ASSERT_TRUE(WaitUntil([&] {
    pages = PageProcesses(program.Pid());
    return !pages.empty();
  }));
  program.Signal(SIGKILL);
  EXPECT_EQ(program.WaitForExit(), std::nullopt);
  ASSERT_TRUE(WaitUntil([&] { return AllEnded(pages); }, 5s));
  for (pid_t page : ours) EXPECT_TRUE(IsRunning(page)) << page;
  EXPECT_TRUE(IterateUntil([] { return !PageProcesses().empty(); }));
}

}  // namespace
