#include "persistence/state_file_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_action.h"
#include "environment_variable.h"
#include "persistence/stream_errors.h"
#include "state_folder.h"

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

// What the user without root sees, for the executable and the state home that the arguments name:
// the path, whether its folder is there after the start's choice, and its mode once the first
// write has made it.
std::string PathAndFolderMode(const std::vector<std::string>& arguments) {
  ::setenv("XDG_STATE_HOME", arguments.at(1).c_str(), 1);
  const std::string path = StateFilePathFor(arguments.at(0));
  const fs::path folder = fs::path(path).parent_path();
  if (fs::exists(folder)) return path + " (made at the start)";
  MakeStateFileFolder(path);
  struct stat info = {};
  if (::stat(folder.c_str(), &info) != 0) return path + " (no folder)";
  return path + " " + std::to_string(info.st_mode & 0777);
}
const TChildActionName pathAndFolderMode("path-and-folder-mode", PathAndFolderMode);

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
  std::string why;
  if (!UserWithoutRoot(why)) GTEST_SKIP() << why;
  for (const auto& c : cases) {
    const auto seen = RunWithoutRoot("path-and-folder-mode",
                                     {(bin / c.executable).string(), stateHome.string()}, why);
    ASSERT_TRUE(seen) << why;
    EXPECT_EQ(*seen, (stateHome / c.expected).string() + " " + std::to_string(0700));
  }
}

// "No such file or directory" from the file in a folder that is not there says nothing of why:
// the folder's own error is the one to show.
TEST_F(StateFileLocationTest, AStateFolderThatCannotBeMadeFailsTheWriteWithItsOwnCause) {
  WriteAll(stateHome / "blocked", "a file where a folder would go");
  const TEnvironment home("XDG_STATE_HOME", (stateHome / "blocked" / "state").c_str());
  const fs::path file = stateHome / "blocked" / "state" / "brambleby" / "brambleby.dat";
  try {
    MakeStateFileFolder(file.string());
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file \"" +
                                   (stateHome / "blocked" / "state" / "brambleby").string() +
                                   "\". Not a directory");
  }
}

// The folder beside the executable is the user's: gone, it stays gone, and the write fails.
TEST_F(StateFileLocationTest, AFolderBesideTheExecutableIsNeverMade) {
  const TEnvironment home("XDG_STATE_HOME", stateHome.c_str());
  const std::string file = StateFilePathFor((bin / "brambleby").string());
  fs::remove(bin);
  MakeStateFileFolder(file);
  EXPECT_FALSE(fs::exists(bin));
}

}  // namespace
