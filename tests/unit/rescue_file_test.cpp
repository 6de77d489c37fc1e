#include "persistence/rescue_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <string>

#include "environment_variable.h"
#include "persistence/stream_errors.h"
#include "state_folder.h"

namespace {

namespace fs = std::filesystem;

// "rescued-2025-01-31-14-05-09.txt", perhaps with "-2" or more before ".txt".
bool NamedWithDateAndTime(const std::string& name) {
  const std::string shape = "rescued-0000-00-00-00-00-00";
  if (name.size() < shape.size() + 4 || !name.ends_with(".txt")) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (shape[i] == '0' ? !digit : name[i] != shape[i]) return false;
  }
  const std::string rest = name.substr(shape.size(), name.size() - shape.size() - 4);
  return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                          rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

// The user's state folder points into the test's own.
class RescueFileTest : public ::testing::Test, public TStateFolder {
 private:
  const TEnvironment stateHome_{"XDG_STATE_HOME", (folder / "state").c_str()};
};

TEST_F(RescueFileTest, KeepsTheTextInANewFileNamedWithTheTimeForTheUserAlone) {
  const std::string first = WriteRescueFile("brambleby", "typed\r\ntext 刷新");
  const std::string second = WriteRescueFile("brambleby", "more");
  EXPECT_EQ(fs::path(first).parent_path(), folder / "state" / "brambleby");
  EXPECT_TRUE(NamedWithDateAndTime(fs::path(first).filename().string())) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadAll(first), "typed\r\ntext 刷新");
  EXPECT_EQ(ReadAll(second), "more");
  EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder / "state" / "brambleby").permissions(), fs::perms::owner_all);
}

TEST_F(RescueFileTest, AFolderThatCannotBeMadeFailsWithItsPath) {
  WriteAll(folder / "state", "a file where the folder would go");
  try {
    WriteRescueFile("brambleby", "text");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file \"" + (folder / "state" / "brambleby").string() +
                                   "\". Not a directory");
  }
}

// A write that stops short (here at the limit of a file's size; on a full disk alike) fails with
// the system's reason and leaves no part of a file behind.
TEST_F(RescueFileTest, AWriteThatStopsShortFailsAndLeavesNoFile) {
  WriteRescueFile("brambleby", "");  // the folder, made before the limit
  const fs::path rescues = folder / "state" / "brambleby";
  const auto before = std::distance(fs::directory_iterator(rescues), fs::directory_iterator());
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  try {
    WriteRescueFile("brambleby", std::string(10000, 'x'));
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& error) {
    EXPECT_TRUE(error.Message().ends_with("\". File too large")) << error.Message();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(std::distance(fs::directory_iterator(rescues), fs::directory_iterator()), before);
}

}  // namespace
