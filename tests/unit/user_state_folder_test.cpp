#include "persistence/user_state_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "environment_variable.h"
#include "state_folder.h"

namespace {

struct FolderCase {
  const char* stateHome;
  const char* home;
  const char* expected;
};

TEST(UserStateFolder, FollowsXdgStateHomeElseTheHomeFolder) {
  const FolderCase cases[] = {
      {"/var/state", "/home/ann", "/var/state/brambleby"},
      {nullptr, "/home/ann", "/home/ann/.local/state/brambleby"},
      {"", "/home/ann", "/home/ann/.local/state/brambleby"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/brambleby"},
  };
  for (const FolderCase& c : cases) {
    const TEnvironment stateHome("XDG_STATE_HOME", c.stateHome);
    const TEnvironment home("HOME", c.home);
    EXPECT_EQ(UserStateFolder("brambleby"), c.expected) << (c.stateHome ? c.stateHome : "unset");
  }
}

TEST(CreateUserStateFolder, MakesTheMissingFoldersForTheUserAlone) {
  TStateFolder state;
  const std::string folder = (state.folder / "state" / "brambleby").string();
  ASSERT_EQ(CreateUserStateFolder(folder), 0);
  struct stat info = {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(CreateUserStateFolder(folder), 0) << "an existing folder will do";

  WriteAll(state.folder / "file", "x");
  EXPECT_EQ(CreateUserStateFolder((state.folder / "file").string()), ENOTDIR);
}

}  // namespace
