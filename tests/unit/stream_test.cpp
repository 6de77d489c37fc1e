/*
 * Puts the memory, file and write-behind streams through reads, writes and seeks at their edges
 * and compares bytes, positions and exceptions. The write-behind test feeds a memory target that
 * may stop short, so it leans on TMemoryStream behaviour that the tests after it check. The file
 * tests work in a folder made before each of them and removed afterwards. Read and Write may
 * report a short count, while ReadBuffer and WriteBuffer throw instead.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "persistence/file_stream.h"
#include "persistence/memory_stream.h"
#include "persistence/state_file_lock.h"
#include "persistence/stream_errors.h"
#include "persistence/write_behind_stream.h"

namespace {

// A stream in memory that takes no more than `room` bytes: a write past it stops short, as a full
// disk's does.
class TFullStream : public TMemoryStream {
 public:
  explicit TFullStream(std::int64_t room) : room_(room) {}
  // Room is measured from the position, not from the bytes written so far, so the start can still
  // be overwritten on a full target. With room 10, position 8 and count 5, two bytes go in; past
  // the room the negative difference becomes 0. The count must not be negative, or std::clamp's
  // bounds would cross.
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    const std::int64_t fits = std::clamp<std::int64_t>(room_ - Position(), 0, count);
    return TMemoryStream::Write(buffer, fits);
  }

 private:
  std::int64_t room_;
};

constexpr std::int64_t Chunk = 1 << 20;

// What goes through the write behind reaches the other stream in order, the size fixed up at the
// start after the rest as a header's is; a write that the other stream cuts short fails, at the
// latest when the writing is finished, wherever it falls.
TEST(WriteBehindStream, HandsOnEveryByteOrFailsWhenTheOtherStreamStopsShort) {
  for (const std::int64_t size :
       {std::int64_t{0}, std::int64_t{5}, Chunk - 1, Chunk, Chunk + 1, 5 * Chunk + 3}) {
    SCOPED_TRACE(size);
    std::string bytes(static_cast<std::size_t>(size) + 4, '\0');
    // Seven is odd, so the pattern repeats only after 256 bytes, and a block moved by anything but
    // a multiple of that shows up.
    for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    // Exactly enough, one byte too few, and none at all. For size 0 the middle one, 3, already
    // cuts into the four bytes at the start.
    for (const std::int64_t room : {size + 4, size + 3, std::int64_t{0}}) {
      SCOPED_TRACE(room);
      TFullStream target(room);
      const bool fits = room >= size + 4;
      try {
        // Declared after the target and inside the try, so it is gone before the handler or the
        // final comparison runs, and the target outlives it.
        TWriteBehindStream behind(target);
        // Holds the place of the size written below. The pieces after it grow as 1, 4, 13, 40, the
        // last cut to what is left; at the largest size one piece has 2391484 bytes, more than two
        // Chunks.
        behind.WriteBuffer("\0\0\0\0", 4);
        // In pieces of many sizes, as the value writer hands them on.
        for (std::int64_t at = 4, piece = 1; at < size + 4; at += piece, piece = piece * 3 + 1)
          behind.WriteBuffer(bytes.data() + at, std::min(piece, size + 4 - at));
        EXPECT_EQ(behind.Position(), size + 4);
        behind.Finish();
        EXPECT_TRUE(fits) << "no error";
        behind.SetPosition(0);
        behind.WriteBuffer("size", 4);
        behind.SetPosition(size + 4);
        behind.Finish();
      } catch (const EWriteError&) {
        EXPECT_FALSE(fits);
        continue;
      }
      EXPECT_EQ(target.Bytes(), "size" + bytes.substr(4));
    }
  }
}

TEST(MemoryStream, ReadsWritesAndSeeks) {
  TMemoryStream stream("abc");
  char buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 3);
  EXPECT_EQ(stream.Write("de", 2), 2);
  // The bytes end at 5, so the write at 7 has to fill 5 and 6 with zeros and brings the size to 8.
  stream.SetPosition(7);
  stream.WriteBuffer("x", 1);
  EXPECT_EQ(stream.Bytes(), std::string("abcde\0\0x", 8));
  EXPECT_EQ(stream.Size(), 8);
  EXPECT_EQ(stream.Position(), 8);
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);
}

TEST(MemoryStream, AWriteOverwritesWhatLiesThereAndGrowsByTheRest) {
  struct {
    std::int64_t position;
    const char* data;
    std::string expected;
  } cases[] = {
      {0, "xy", "xycdef"},
      {2, "xy", "abxyef"},
      {4, "xyz", "abcdxyz"},
      {6, "xy", "abcdefxy"},
      {8, "xy", std::string("abcdef\0\0xy", 10)},
      {0, "uvwxyz12", "uvwxyz12"},
  };
  for (const auto& c : cases) {
    TMemoryStream stream("abcdef");
    stream.SetPosition(c.position);
    stream.WriteBuffer(c.data, static_cast<std::int64_t>(std::strlen(c.data)));
    EXPECT_EQ(stream.Bytes(), c.expected) << "at " << c.position << ": " << c.data;
    EXPECT_EQ(stream.Position(), c.position + static_cast<std::int64_t>(std::strlen(c.data)));
  }
}

// A seek before the start stops at the start, from each origin; a read from past the end reads
// nothing and stays there.
TEST(MemoryStream, ASeekBeforeTheStartStopsAtTheStart) {
  // From position 2 in three bytes these lead to -1, 2 - 4 = -2 and 3 - 100 = -97, and each must
  // come out as 0.
  for (auto [offset, origin] : {std::pair{-1, TSeekOrigin::Beginning},
                                {-4, TSeekOrigin::Current},
                                {-100, TSeekOrigin::End}}) {
    TMemoryStream stream("abc");
    stream.SetPosition(2);
    EXPECT_EQ(stream.Seek(offset, origin), 0);
    char buffer[3] = {};
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
  }
  TMemoryStream stream("abc");
  stream.SetPosition(10);
  char buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Position(), 10);
  stream.Clear();
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Size(), 0);
}

TEST(MemoryStream, MakingRoomChangesNeitherTheBytesNorThePosition) {
  TMemoryStream stream("abc");
  stream.SetPosition(1);
  stream.Reserve(1000);
  EXPECT_EQ(stream.Bytes(), "abc");
  EXPECT_EQ(stream.Size(), 3);
  EXPECT_EQ(stream.Position(), 1);
}

class FileStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the name, so TearDown has to clear the folder between them.
    dir_ =
        std::filesystem::temp_directory_path() / ("brambleby-stream-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(FileStreamTest, ReadsAnExistingFile) {
  std::ofstream(Path("a.dat")) << "hi";
  TFileStream in(Path("a.dat"));
  EXPECT_EQ(in.Size(), 2);
  char buffer[2];
  in.ReadBuffer(buffer, 2);
  EXPECT_EQ(std::string(buffer, 2), "hi");
  EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
}

TEST_F(FileStreamTest, OpenErrorsNameTheFullPathAndTheReason) {
  std::filesystem::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  std::ofstream(Path("file")) << "x";
  // The link leads to an existing regular file, so only its being a link can make the open fail.
  std::filesystem::create_symlink(Path("file"), Path("link"));
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.dat", "No such file or directory"},
      {"folder", "Is a directory"},
      // Opened at once, without waiting for a writer.
      {"fifo", "Not a regular file"},
      // The caller decides which links to follow.
      {"link", "Not a regular file"},
  };
  for (const auto& c : cases) {
    try {
      TFileStream stream(Path(c.name));
      ADD_FAILURE() << c.name;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(error.Message(), "Cannot open file \"" + Path(c.name) + "\". " + c.reason);
    }
  }
  // A path given relative to the working folder, or with steps back, is named in full.
  const std::string relative = std::filesystem::relative(dir_).string() + "/folder/../missing.dat";
  try {
    TFileStream stream(relative);
    ADD_FAILURE() << relative;
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot open file \"" + Path("missing.dat") + "\". No such file or directory");
  }
}

TEST_F(FileStreamTest, ReadersShareAndKeepTheStateFilesWriterOut) {
  std::ofstream(Path("c.dat")) << "data";
  {
    // The block closes both readers before the lock further down is taken; with them still open it
    // would throw.
    TFileStream first(Path("c.dat"));
    TFileStream second(Path("c.dat"));
    EXPECT_THROW(TStateFileLock(Path("c.dat")), EFCreateError);
  }
  const TStateFileLock writing(Path("c.dat"));
  EXPECT_THROW(TFileStream(Path("c.dat")), EFOpenError);
  EXPECT_THROW(TStateFileLock(Path("c.dat")), EFCreateError);
}

TEST_F(FileStreamTest, ASeekBeforeTheStartFailsWithTheSystemsReason) {
  std::ofstream(Path("s.dat")) << "abc";
  TFileStream stream(Path("s.dat"));
  stream.SetPosition(2);
  try {
    // 2 - 3 = -1 lies before the start. A file stream throws and keeps its position, where a
    // memory stream stops at 0.
    stream.Seek(-3, TSeekOrigin::Current);
    ADD_FAILURE() << "no error";
  } catch (const EStreamError& error) {
    EXPECT_EQ(error.Message(), "Invalid argument");
  }
  EXPECT_EQ(stream.Position(), 2);
}

TEST_F(FileStreamTest, AWriteThatStopsShortKeepsTheSystemsReason) {
  // On Linux each write to /dev/full fails with ENOSPC, which acts out a full disk without filling
  // one.
  TFileStream full(TFileHandle(::open("/dev/full", O_WRONLY | O_CLOEXEC)));
  EXPECT_EQ(full.LastError(), 0);
  EXPECT_THROW(full.WriteBuffer("x", 1), EWriteError);
  EXPECT_EQ(full.LastError(), ENOSPC);
}

}  // namespace
