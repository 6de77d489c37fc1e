#include "persistence/state_file_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "environment_variable.h"
#include "state_folder.h"
#include "user_without_root.h"

namespace {

namespace fs = std::filesystem;

// An executable's folder and a state home of the test's own.
class StateFileLocationTest : public ::testing::Test, public TStateFolder {
 protected:
  StateFileLocationTest() {
    fs::create_directory(bin);
    fs::create_directory(stateHome);
    // The user without root writes there, the folder of the executable it may only read.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(stateHome, fs::perms::all);
  }

  fs::path bin = folder / "bin";
  fs::path stateHome = folder / "state";
};

TEST_F(StateFileLocationTest, ACopyInAFolderTheUserMayWriteKeepsItsStateBesideItself) {
  const TEnvironment home("XDG_STATE_HOME", stateHome.c_str());
  EXPECT_EQ(StateFilePathFor((bin / "brambleby").string()), (bin / "brambleby.dat").string());
  EXPECT_EQ(StateFilePathFor((bin / "editor.beta.bin").string()),
            (bin / "editor.beta.dat").string());
  EXPECT_TRUE(fs::is_empty(stateHome));
}

// What the user without root sees: the path and the mode of the folder made for it.
std::string PathAndFolderMode(const fs::path& executable, const fs::path& stateHome) {
  ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
  const std::string path = StateFilePathFor(executable.string());
  struct stat info = {};
  if (::stat(fs::path(path).parent_path().c_str(), &info) != 0) return path + " (no folder)";
  return path + " " + std::to_string(info.st_mode & 0777);
}

TEST_F(StateFileLocationTest, AnInstalledCopyKeepsItsStateInTheUsersStateFolder) {
  // Root could write it whatever the bits say; the user without root cannot.
  fs::permissions(bin, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const struct {
    const char* executable;
    const char* expected;
  } cases[] = {
      {"brambleby", "brambleby/brambleby.dat"},
      {"editor.beta.bin", "editor.beta/editor.beta.dat"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto seen =
        RunWithoutRoot([&] { return PathAndFolderMode(bin / c.executable, stateHome); }, why);
    if (!seen) GTEST_SKIP() << why;
    EXPECT_EQ(*seen, (stateHome / c.expected).string() + " " + std::to_string(0700));
  }
}

}  // namespace
