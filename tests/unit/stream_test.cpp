#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "persistence/file_stream.h"
#include "persistence/memory_stream.h"
#include "persistence/stream_errors.h"

namespace {

TEST(MemoryStream, ReadsWritesAndSeeks) {
  TMemoryStream stream("abc");
  char buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 3);
  EXPECT_EQ(stream.Write("de", 2), 2);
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
    dir_ =
        std::filesystem::temp_directory_path() / ("brambleby-stream-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(FileStreamTest, CreateWritesAndOpenReads) {
  {
    TFileStream out(Path("a.dat"), TFileMode::Create);
    out.WriteBuffer("hello", 5);
  }
  {
    TFileStream out(Path("a.dat"), TFileMode::Create);  // replaces the old content
    out.WriteBuffer("hi", 2);
  }
  TFileStream in(Path("a.dat"), TFileMode::OpenRead);
  EXPECT_EQ(in.Size(), 2);
  char buffer[2];
  in.ReadBuffer(buffer, 2);
  EXPECT_EQ(std::string(buffer, 2), "hi");
  EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
}

TEST_F(FileStreamTest, OpenAndCreateErrorsNameTheFullPathAndTheSystemsText) {
  std::filesystem::create_directory(dir_ / "folder");
  struct {
    std::string path;
    TFileMode mode;
    std::string message;
  } cases[] = {
      {Path("missing.dat"), TFileMode::OpenRead,
       "Cannot open file \"" + Path("missing.dat") + "\". No such file or directory"},
      {Path("folder"), TFileMode::OpenRead,
       "Cannot open file \"" + Path("folder") + "\". Is a directory"},
      {Path("folder"), TFileMode::Create,
       "Cannot create file \"" + Path("folder") + "\". Is a directory"},
      {Path("no/such.dat"), TFileMode::Create,
       "Cannot create file \"" + Path("no/such.dat") + "\". No such file or directory"},
  };
  for (const auto& c : cases) {
    try {
      TFileStream stream(c.path, c.mode);
      ADD_FAILURE() << c.path;
    } catch (const EFileStreamError& error) {
      EXPECT_EQ(error.Message(), c.message);
      EXPECT_STREQ(error.ClassName(),
                   c.mode == TFileMode::OpenRead ? "EFOpenError" : "EFCreateError");
    }
  }
}

TEST_F(FileStreamTest, AFileBeingWrittenCannotBeOpenedMeanwhile) {
  TFileStream writing(Path("b.dat"), TFileMode::Create);
  EXPECT_THROW(TFileStream(Path("b.dat"), TFileMode::OpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(Path("b.dat"), TFileMode::Create), EFCreateError);
}

TEST_F(FileStreamTest, ReadersShareAndKeepWritersOut) {
  { TFileStream(Path("c.dat"), TFileMode::Create).WriteBuffer("data", 4); }
  TFileStream first(Path("c.dat"), TFileMode::OpenRead);
  TFileStream second(Path("c.dat"), TFileMode::OpenRead);
  EXPECT_THROW(TFileStream(Path("c.dat"), TFileMode::Create), EFCreateError);
  EXPECT_EQ(second.Size(), 4);  // the failed create emptied nothing
}

}  // namespace
