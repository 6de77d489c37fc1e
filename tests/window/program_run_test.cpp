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
  EXPECT_FALSE(std::filesystem::exists(program.StateFile()));
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());

  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "Brambleby");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

TEST(ProgramRunTest, AnInstalledCopyKeepsItsStateInTheUsersStateFolder) {
  TProgramCopy program;
  std::string why;
  if (!program.Install(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(program.Start());
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
  EXPECT_FALSE(std::filesystem::exists(program.Folder() / "brambleby.dat"));

  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "Brambleby");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
}

// The system then reports the executable as "brambleby (deleted)".
TEST(ProgramRunTest, ACopyReplacedWhileItRunsKeepsItsOwnStateFile) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  program.ReplaceExecutable();
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
  EXPECT_EQ(program.ProgramFolderEntries(),
            (std::vector<std::string>{"brambleby", "brambleby.dat", "stderr.txt", "stdout.txt"}));
}

// The system cannot report the path at all then.
TEST(ProgramRunTest, ACopyDeeperThanTheLongestPathKeepsItsStateBesideItself) {
  TProgramCopy program;
  program.MoveDeep(PATH_MAX);
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "编辑代码后用 F5 刷新显示");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.ProgramFolderEntries(),
            (std::vector<std::string>{"brambleby", "brambleby.dat"}));
  EXPECT_EQ(program.ReadBesideProgram("brambleby.dat"), TemplateStateFile());

  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "Brambleby");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
}

class SessionEndTest : public ::testing::TestWithParam<int> {};

TEST_P(SessionEndTest, WritesTheEditorAndEndsTheProgram) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  program.Signal(GetParam());
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

TEST(SessionEndFailureTest, GoesToStandardErrorAndStillEndsTheProgram) {
  TProgramCopy program;
  std::filesystem::create_directory(program.StateFile());
  ASSERT_TRUE(program.Start());
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_NE(program.ErrorOutput().find("brambleby: Cannot create file \"" +
                                       program.StateFile().string() + "\". Is a directory.\n"),
            std::string::npos)
      << program.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& signal) {
                           return signal.param == SIGTERM ? "SIGTERM" : "SIGHUP";
                         });
