#include "persistence/background_flush.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "persistence/file_handle.h"

namespace {

// Until the flush asked for has been made and has failed; a flush that never comes fails the test
// after a long while rather than hanging it.
void AwaitFailure(TBackgroundFlush& flush) {
  for (int i = 0; i < 10000 && flush.Error() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BackgroundFlush, FlushesAFileAsOftenAsAsked) {
  FILE* const file = ::tmpfile();
  ASSERT_NE(file, nullptr);
  TBackgroundFlush flush(::fileno(file));
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(::write(::fileno(file), "x", 1), 1);
    flush.Written();
  }
  EXPECT_EQ(flush.Finish(), 0);
  ::fclose(file);
}

// A pipe cannot be flushed: each flush of it fails with EINVAL, as one of a failing disk does.
TEST(BackgroundFlush, KeepsTheErrorOfTheFirstFlushThatFailed) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const TFileHandle out(ends[0]), in(ends[1]);
  {
    TBackgroundFlush unasked(in.Get());
    EXPECT_EQ(unasked.Finish(), 0) << "a flush that was not asked for";
  }
  TBackgroundFlush flush(in.Get());
  flush.Written();
  AwaitFailure(flush);
  EXPECT_EQ(flush.Error(), EINVAL);
  flush.Written();
  EXPECT_EQ(flush.Finish(), EINVAL);
  flush.Written();
  EXPECT_EQ(flush.Finish(), EINVAL) << "after the end";
}

}  // namespace
