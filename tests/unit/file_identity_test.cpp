#include "persistence/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "persistence/file_handle.h"
#include "state_folder.h"

namespace {

// The kernel stamps a write with a coarse clock, so only a file whose status changed after its
// last write (its mode set, its name changed) is sure to show the next write in its stamp. A
// stamp set by hand changes the status at once, later than a stamp in the past, earlier than one
// in the future.
TEST(FileIdentityTest, IsSettledOnlyWhenTheFilesStatusChangedAfterItsLastWrite) {
  TStateFolder state;
  WriteAll(state.path, "bytes");
  const struct {
    const char* what;
    std::time_t modified;
    bool settled;
  } cases[] = {
      {"written an hour before", std::time(nullptr) - 3600, true},
      {"stamped an hour ahead", std::time(nullptr) + 3600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const timespec times[] = {{0, UTIME_OMIT}, {c.modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, state.path.c_str(), times, 0), 0);
    EXPECT_EQ(FileIdentityAt(state.path)->settled, c.settled);
    const TFileHandle file(::open(state.path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(FileIdentityOf(file.Get())->settled, c.settled);
  }
}

}  // namespace
