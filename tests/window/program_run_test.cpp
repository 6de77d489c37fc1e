/*
 * Runs a separate copy of the program and checks where and when it writes the editor's contents on
 * the way out. The tests follow one sequence: prepare the copy's place on disk, start it, end it
 * by a close request or a signal, wait for exit code 0, and only then read the state file. Two of
 * them vary where the executable lies, one replaces it during the run, and some start the program
 * again to show that the written file can be read back.
 */
#include <gtest/gtest.h>

#include <limits.h>

#include <csignal>

#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/program_copy.h"

TEST(ProgramRunTest, TheFirstStartWritesNothingAndTheNextKeepsTheCaption) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "编辑代码后用 F5 刷新显示");
  // The window is already up here, so this shows that starting alone creates no file; the write
  // comes with the close below.
  EXPECT_FALSE(std::filesystem::exists(program.StateFile()));
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());

  ExpectTheNextStartReadsIt(program);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

TEST(ProgramRunTest, AnInstalledCopyKeepsItsStateInTheUsersStateFolder) {
  TProgramCopy program;
  std::string why;
  // An installation that cannot be made here skips the test with its reason instead of failing it.
  if (!program.Install(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(program.Start());
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
  EXPECT_FALSE(std::filesystem::exists(program.Folder() / "brambleby.dat"));

  ExpectTheNextStartReadsIt(program);
}

// The system then reports the executable as "brambleby (deleted)".
TEST(ProgramRunTest, ACopyReplacedWhileItRunsKeepsItsOwnStateFile) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  // Done between start and close, because the state file is written on the way out, after the
  // executable's path has changed.
  program.ReplaceExecutable();
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
  // The exact list matters: a state file named after the changed path would show up as an extra
  // entry.
  EXPECT_EQ(program.ProgramFolderEntries(),
            (std::vector<std::string>{"brambleby", "brambleby.dat", "stderr.txt", "stdout.txt"}));
}

// The system cannot report the path at all then.
TEST(ProgramRunTest, ACopyDeeperThanTheLongestPathKeepsItsStateBesideItself) {
  TProgramCopy program;
  // Has to come before the start, so that the process runs from the deep folder from its first
  // moment.
  program.MoveDeep(PATH_MAX);
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "编辑代码后用 F5 刷新显示");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.ProgramFolderEntries(),
            (std::vector<std::string>{"brambleby", "brambleby.dat"}));
  EXPECT_EQ(program.ReadBesideProgram("brambleby.dat"), TemplateStateFile());

  ExpectTheNextStartReadsIt(program);
}

class SessionEndTest : public ::testing::TestWithParam<int> {};

TEST_P(SessionEndTest, WritesTheEditorAndEndsTheProgram) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  // Unhandled, either signal would kill the process, so exit code 0 below also proves that the
  // program caught it and left in order.
  program.Signal(GetParam());
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& signal) {
                           return signal.param == SIGTERM ? "SIGTERM" : "SIGHUP";
                         });
