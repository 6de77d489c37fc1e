#include "persistence/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  Make(empty + "x");  // one letter too many
  Make(changed);
  Make(".brambleby-Ab3dE9");  // an earlier version's name, which a user's file may bear too
  ASSERT_EQ(::mkfifo((folder / fifo).c_str(), 0600), 0);  // no regular file
  const TFileHandle handle = Folder();
  const TTemporaryFile running = CreateTemporaryFile(handle.Get());
  ASSERT_EQ(running.error, 0);

  RemoveStrayTemporaryFiles(handle.Get());

  std::vector<std::string> expected = {other, empty + "x", changed, ".brambleby-Ab3dE9",
                                       fifo,  running.name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

// Another user's file of the same name is not this copy's to remove, even where the system would
// let it (root may remove any file).
TEST_F(TemporaryFilesTest, AnotherUsersStrayStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const std::string name = NewTemporaryName();
  Make(name);
  ASSERT_EQ(::chown((folder / name).c_str(), 65534, 65534), 0);
  RemoveStrayTemporaryFiles(Folder().Get());
  EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

}  // namespace
