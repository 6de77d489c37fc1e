/*
 * Checks that a path is split into an open folder and the name within it, and that a failure comes
 * back as an errno value in the result. The folder handle is compared with the expected folder by
 * device and inode.
 */
#include "persistence/file_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

// Whether the open folder is the one at `path`.
bool IsFolder(const TFileHandle& folder, const char* path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(folder.Get(), &opened) == 0 && ::stat(path, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

TEST(FilePlace, TheFolderAndNameOfEachFormOfPath) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/brambleby.dat", "/", "brambleby.dat"},
      {"brambleby.dat", ".", "brambleby.dat"},
      {"/tmp/brambleby.dat", "/tmp", "brambleby.dat"},
      {"./tmp-brambleby/x.dat", ".", nullptr},  // a folder that is not there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const TFilePlace place = OpenPlaceOf(c.path);
    // A null name marks a case that must fail, so the handle and the name are not looked at.
    if (!c.name) {
      EXPECT_EQ(place.error, ENOENT);
      continue;
    }
    EXPECT_EQ(place.error, 0);
    EXPECT_EQ(place.name, c.name);
    EXPECT_TRUE(IsFolder(place.folder, c.folder));
  }
  // The path ends in a slash, so no file name is left.
  EXPECT_EQ(OpenPlaceOf("/tmp/").error, EISDIR);
}

}  // namespace
