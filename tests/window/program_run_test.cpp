#include <gtest/gtest.h>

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

class SessionEndTest : public ::testing::TestWithParam<int> {};

TEST_P(SessionEndTest, WritesTheEditorAndEndsTheProgram) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  program.Signal(GetParam());
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& signal) {
                           return signal.param == SIGTERM ? "SIGTERM" : "SIGHUP";
                         });
