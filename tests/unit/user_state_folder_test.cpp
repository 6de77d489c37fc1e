/*
 * Checks how the folders for a user's state, cache, configuration, data and runtime files are
 * chosen, and how a missing one is made. An absolute path in the matching XDG variable wins;
 * otherwise a fixed place under HOME is used, and the program's name is appended. The runtime
 * folder alone has no such place and comes out empty.
 */
#include "persistence/user_state_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "environment_variable.h"
#include "state_folder.h"

namespace {

struct FolderCase {
  const char* variable;
  // Null stands for an unset variable; an empty value is a case of its own with the same result.
  const char* value;
  std::string (*folder)(std::string_view programName);
  const char* expected;
};

TEST(UserStateFolder, FollowsItsXdgVariableElseTheHomeFolder) {
  const FolderCase cases[] = {
      {"XDG_STATE_HOME", "/var/state", UserStateFolder, "/var/state/brambleby"},
      {"XDG_STATE_HOME", nullptr, UserStateFolder, "/home/ann/.local/state/brambleby"},
      {"XDG_STATE_HOME", "", UserStateFolder, "/home/ann/.local/state/brambleby"},
      {"XDG_STATE_HOME", "relative/state", UserStateFolder, "/home/ann/.local/state/brambleby"},
      {"XDG_CACHE_HOME", "/var/cache", UserCacheFolder, "/var/cache/brambleby"},
      {"XDG_CACHE_HOME", nullptr, UserCacheFolder, "/home/ann/.cache/brambleby"},
      {"XDG_CACHE_HOME", "relative", UserCacheFolder, "/home/ann/.cache/brambleby"},
      {"XDG_CONFIG_HOME", "/etc/ann", UserConfigFolder, "/etc/ann/brambleby"},
      {"XDG_CONFIG_HOME", nullptr, UserConfigFolder, "/home/ann/.config/brambleby"},
      {"XDG_DATA_HOME", "/srv/ann", UserDataFolder, "/srv/ann/brambleby"},
      {"XDG_DATA_HOME", "relative", UserDataFolder, "/home/ann/.local/share/brambleby"},
      {"XDG_RUNTIME_DIR", "/run/user/1000", UserRuntimeFolder, "/run/user/1000/brambleby"},
      // The runtime folder has no place of its own under the home folder.
      {"XDG_RUNTIME_DIR", nullptr, UserRuntimeFolder, ""},
      {"XDG_RUNTIME_DIR", "relative", UserRuntimeFolder, ""},
  };
  // Fixes HOME for the whole loop, so that the expected paths do not depend on who runs the tests.
  const TEnvironment home("HOME", "/home/ann");
  for (const FolderCase& c : cases) {
    const TEnvironment variable(c.variable, c.value);
    EXPECT_EQ(c.folder("brambleby"), c.expected)
        << c.variable << "=" << (c.value ? c.value : "unset");
  }
}

TEST(CreateUserStateFolder, MakesTheMissingFoldersForTheUserAlone) {
  TStateFolder state;
  const std::string folder = (state.folder / "state" / "brambleby").string();
  ASSERT_EQ(CreateUserStateFolder(folder), 0);
  struct stat info = {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits and leaves the permissions: all for the owner, none for
  // group and others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(CreateUserStateFolder(folder), 0) << "an existing folder will do";

  WriteAll(state.folder / "file", "x");
  // Failure comes back as an errno value, here because a regular file has the folder's name.
  EXPECT_EQ(CreateUserStateFolder((state.folder / "file").string()), ENOTDIR);
}

}  // namespace
