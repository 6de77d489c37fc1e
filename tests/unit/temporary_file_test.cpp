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
  void Make(const std::string& name) const { WriteAll(folder / name, "left over"); }
};

// What a killed write leaves is removed; what only looks like it, and what a running write holds,
// stays.
TEST_F(TemporaryFilesTest, TheSweepRemovesOnlyStraysThatNoWriteHolds) {
  Make(".brambleby-Ab3dE9");   // a stray of this program's
  Make(".brambleby-Ab3dE9x");  // one letter too many
  Make(".brambleby-Ab-dE9");   // a character that no temporary name holds
  Make(".other-Ab3dE9");       // another program's
  ASSERT_EQ(::mkfifo((folder / ".brambleby-FIFO00").c_str(), 0600), 0);  // no regular file
  const TFileHandle handle = Folder();
  const TTemporaryFile running = CreateTemporaryFile(handle.Get());
  ASSERT_EQ(running.error, 0);

  RemoveStrayTemporaryFiles(handle.Get());

  std::vector<std::string> expected = {".brambleby-Ab-dE9", ".brambleby-Ab3dE9x",
                                       ".brambleby-FIFO00", ".other-Ab3dE9", running.name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

// Another user's file of the same name is not this copy's to remove, even where the system would
// let it (root may remove any file).
TEST_F(TemporaryFilesTest, AnotherUsersStrayStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  Make(".brambleby-Ab3dE9");
  ASSERT_EQ(::chown((folder / ".brambleby-Ab3dE9").c_str(), 65534, 65534), 0);
  RemoveStrayTemporaryFiles(Folder().Get());
  EXPECT_EQ(Entries(), std::vector<std::string>{".brambleby-Ab3dE9"});
}

}  // namespace
