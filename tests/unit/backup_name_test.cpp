#include "persistence/backup_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "persistence/file_handle.h"
#include "state_folder.h"

namespace {

TEST(BackupName, IsTheNameAndBakWhereThatFitsAndACutStemWithAHashWhereNot) {
  const struct {
    std::string name;
    std::size_t longest;
    std::string backup;
  } cases[] = {
      {"brambleby.dat", 255, "brambleby.dat.bak"},
      {"abcdefghijklmnop", 20, "abcdefghijklmnop.bak"},
      {"abcdefghijklmnop.dat", 24, "abcdefghijklmnop.dat.bak"},
      {"abcdefghijklmnop.dat", 23, "abcdef~1ec0410a.dat.bak"},
      {"abcdefghijklmnoq.dat", 23, "abcdef~a6a78885.dat.bak"},
      {"abcdefghijklmnopq", 20, "abcdefg~d1e872cc.bak"},
      // A character is never cut in two.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.dat", 20, "\u00e9~d960c2da.dat.bak"},
      // An extension too long for one is part of the stem.
      {"abcdefghij.0123456789abcdefghij", 30, "abcdefghij.012345~0fc87450.bak"},
      // In a folder of short names the extension goes before the hash does.
      {"abcdefghijklmnop.0123456789", 20, "abcdefg~193bbb9e.bak"},
  };
  for (const auto& c : cases) {
    const std::string backup = BackupName(c.name, c.longest);
    EXPECT_EQ(backup, c.backup) << c.name;
    EXPECT_LE(backup.size(), c.longest) << c.name;
  }
}

TEST(BackupName, TheLongestNameIsTheFoldersOwn) {
  TStateFolder scratch;
  const TFileHandle folder(::open(scratch.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  EXPECT_EQ(LongestNameIn(folder.Get()), 255u);
}

}  // namespace
