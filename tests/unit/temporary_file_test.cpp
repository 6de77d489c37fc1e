#include "persistence/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "state_folder.h"

namespace {

class TemporaryFilesTest : public ::testing::Test, public TStateFolder {
 protected:
  TFileHandle Folder() const {
    return TFileHandle(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  void Make(const std::string& name, const std::string& content = "") const {
    WriteAll(folder / name, content);
  }
};

// What a killed write leaves (an empty file, or the start of a state file) is removed; what only
// looks like it, what holds something else, and what a running write holds, stays.
TEST_F(TemporaryFilesTest, TheSweepRemovesOnlyStraysThatNoWriteHolds) {
  const std::string empty = NewTemporaryName();
  const std::string begun = NewTemporaryName();
  const std::string other = NewTemporaryName();
  const std::string fifo = NewTemporaryName();
  std::string changed = NewTemporaryName();
  changed[changed.size() - 1] = changed.back() == 'A' ? 'B' : 'A';  // its check code wrong
  Make(empty);
  Make(begun, std::string("\xFF\x0A\x00TMEMO\0", 9));  // the start of a state file
  Make(other, "a user's own text");
  Make(empty + "x");                        // one letter too many
  Make(empty.substr(0, empty.size() - 6));  // cut short
  Make(changed);
  Make(".brambleby-Ab3dE9");  // an earlier version's name, which a user's file may bear too
  ASSERT_EQ(::mkfifo((folder / fifo).c_str(), 0600), 0);  // no regular file
  const TFileHandle handle = Folder();
  const TTemporaryFile running = CreateTemporaryFile(handle.Get());
  ASSERT_EQ(running.error, 0);

  RemoveStrayTemporaryFiles(handle.Get());

  std::vector<std::string> expected = {
      other, empty + "x", empty.substr(0, empty.size() - 6), changed, ".brambleby-Ab3dE9",
      fifo,  running.name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

// Another user's file of the same name is not this copy's to remove, even where the system would
// let it (root may remove any file); nor is a device of that name, which reads as empty.
TEST_F(TemporaryFilesTest, AnotherUsersStrayAndADeviceStay) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can give a file to another user or make a device";
  const std::string foreign = NewTemporaryName();
  Make(foreign);
  ASSERT_EQ(::chown((folder / foreign).c_str(), 65534, 65534), 0);
  const std::string device = NewTemporaryName();
  ASSERT_EQ(::mknod((folder / device).c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);  // as /dev/null
  RemoveStrayTemporaryFiles(Folder().Get());
  std::vector<std::string> expected = {foreign, device};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
