#include "persistence/editor_state_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "editor_fixture.h"
#include "file_size_limit.h"
#include "persistence/locked_file.h"
#include "persistence/memory_stream.h"
#include "persistence/resource_header.h"
#include "persistence/stream_errors.h"
#include "state_folder.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, with the state file's path in it.
class EditorStateFileTest : public ::testing::Test, public TStateFolder {
 protected:
  // A write of the editor that the file-size limit stops short fails with the limit's own reason
  // (a full disk gives "No space left on device") and leaves the file as `old`, and nothing else.
  void ExpectAWriteStoppedShortToLeave(const std::string& old) {
    try {
      WriteEditorStateFile(path, *window.memo);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& error) {
      EXPECT_EQ(error.Message(), "Stream write error in file \"" + path + "\". File too large");
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
  }

  EditorWindow window;
};

TEST_F(EditorStateFileTest, WritesTheEditorAndReadsItBack) {
  window.memo->Lines().Clear();
  WriteEditorStateFile(path, *window.memo);
  std::string stream = EditorStream();
  EXPECT_EQ(ReadAll(path), MemoHeader(stream.size()) + stream);
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});

  EditorWindow next;
  next.memo->SetScrollBars(ssNone);
  EXPECT_TRUE(ReadEditorStateFile(path, *next.memo));
  EXPECT_EQ(next.memo->ScrollBars(), ssBoth);
  EXPECT_EQ(next.memo->Text(), "Memo1\r\n");
}

// The read tells whether the editor now holds the stored text exactly: a NUL cannot be shown and
// is replaced, and the file must then not be written over as if nothing had changed.
TEST_F(EditorStateFileTest, TheReadSaysWhetherTheTextIsTheStoredOne) {
  for (auto [line, exact] : {std::pair{std::string("a"), true}, {std::string("a\0b", 3), false}}) {
    const std::string stream = EditorStream(Bytes({0x06}) + Name(line));
    WriteAll(path, MemoHeader(stream.size()) + stream);
    EditorWindow next;
    EXPECT_EQ(ReadEditorStateFile(path, *next.memo), exact);
    EXPECT_EQ(next.memo->Lines().Count(), 1);
  }
}

TEST_F(EditorStateFileTest, ReplacesAnOlderFileAndKeepsItsPermissions) {
  WriteAll(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteEditorStateFile(path, *window.memo);
  EXPECT_NE(ReadAll(path), "old");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
}

TEST_F(EditorStateFileTest, ANewFileTakesTheUmaskAndTheUmaskStays) {
  for (auto [mask, mode] : {std::pair{mode_t{022}, fs::perms{0644}},
                            {mode_t{077}, fs::perms{0600}},
                            {mode_t{002}, fs::perms{0664}}}) {
    fs::remove(path);
    const mode_t old = ::umask(mask);
    WriteEditorStateFile(path, *window.memo);
    EXPECT_EQ(::umask(old), mask);
    EXPECT_EQ(fs::status(path).permissions(), mode) << std::oct << mask;
  }
}

struct CreateFailure {
  const char* name;
  void (*prepare)(const fs::path& folder, const std::string& path);
  const char* systemText;
};

TEST_F(EditorStateFileTest, FailsToCreateAndLeavesWhatWasThere) {
  const CreateFailure cases[] = {
      {"a directory of that name",
       [](const fs::path&, const std::string& p) { fs::create_directory(p); }, "Is a directory"},
      {"a missing folder", [](const fs::path& f, const std::string&) { fs::remove_all(f); },
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder);
    c.prepare(folder, path);
    bool existed = fs::exists(path);
    try {
      WriteEditorStateFile(path, *window.memo);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), "Cannot create file \"" + path + "\". " + c.systemText);
    }
    EXPECT_EQ(fs::exists(path), existed);
    if (fs::exists(folder)) {
      EXPECT_EQ(Entries().size(), existed ? 1u : 0u);
    }
    fs::remove_all(folder);
  }
}

TEST_F(EditorStateFileTest, AFileThatAnotherCopyHoldsIsNotReplaced) {
  WriteAll(path, "old");
  int reader = ::open(path.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(reader, LOCK_SH), 0);
  try {
    WriteEditorStateFile(path, *window.memo);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file \"" + path +
                                   "\". Another copy of the program is writing the file");
  }
  ::close(reader);
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
}

// Another copy that writes the file at the same moment: a read or a write waits a little for it.
// The other copy lets go while it is waited for.
TEST_F(EditorStateFileTest, AFileThatAnotherCopyLetsGoOfSoonIsReadAndReplaced) {
  WriteEditorStateFile(path, *window.memo);
  const std::string written = ReadAll(path);
  int writer = -1;
  int waits = 0;
  const TLockWaitInstead letGo([&] {
    ++waits;
    ::close(writer);
  });
  const auto hold = [&] {
    writer = ::open(path.c_str(), O_RDWR);
    EXPECT_EQ(::flock(writer, LOCK_EX), 0);
  };
  hold();
  EditorWindow next;
  EXPECT_NO_THROW(ReadEditorStateFile(path, *next.memo));
  EXPECT_EQ(waits, 1);

  window.memo->Lines().Add("more");
  hold();
  EXPECT_NO_THROW(WriteEditorStateFile(path, *window.memo));
  EXPECT_EQ(waits, 2);
  EXPECT_NE(ReadAll(path), written);
}

TEST_F(EditorStateFileTest, AReadWhileAnotherCopyWritesSaysSo) {
  WriteAll(path, "old");
  int writer = ::open(path.c_str(), O_RDWR);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  try {
    ReadEditorStateFile(path, *window.memo);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot open file \"" + path + "\". Another copy of the program is writing the file");
  }
  ::close(writer);
}

// A disk that fills up part-way: the file-size limit makes the write stop short, as a full disk
// does.
TEST_F(EditorStateFileTest, AWriteThatFailsPartWayLeavesTheOldFileIntact) {
  WriteEditorStateFile(path, *window.memo);
  std::string old = ReadAll(path);
  window.memo->Lines().Add(std::string(100000, 'x'));

  {
    TFileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Set());
    ExpectAWriteStoppedShortToLeave(old);
  }
}

// The pieces the file is written in: the value writer's buffer and the chunks that go to the file
// on a thread of their own.
constexpr std::size_t WriterBuffer = 64 << 10;
constexpr std::size_t FileChunk = 1 << 20;

// The file is the header and the stream that the editor writes into memory, whatever the text and
// wherever its end falls among the pieces the file is written in.
TEST_F(EditorStateFileTest, TheFileHoldsTheBytesOfTheStreamInMemory) {
  const auto fileOf = [this](const std::string& text) {
    window.memo->SetText(text);
    const std::string stream = WriteStream(*window.memo);
    return MemoHeader(stream.size()) + stream;
  };
  // A single long ASCII line takes a 4-byte count: each byte more of it is a byte more of the file.
  const std::size_t fileOfLine = fileOf(std::string(1000, 'x')).size() - 1000;
  const auto lineToFill = [&](std::size_t fileSize) {
    return std::string(fileSize - fileOfLine, 'x');
  };
  std::string mixedBreaks;
  for (int i = 0; mixedBreaks.size() < 3 * FileChunk; ++i)
    mixedBreaks += "line " + std::to_string(i) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"ASCII", "<p>one</p>\r\n<p>two</p>"},
      {"outside the basic plane", "\U0001F600 and 刷新\r\n\U00020000\U0001F4A9"},
      {"CR LF, LF and CR mixed, over several chunks", mixedBreaks},
      {"a buffer less a byte", lineToFill(WriterBuffer - 1)},
      {"a buffer", lineToFill(WriterBuffer)},
      {"a buffer and a byte", lineToFill(WriterBuffer + 1)},
      {"a chunk less a byte", lineToFill(FileChunk - 1)},
      {"a chunk", lineToFill(FileChunk)},
      {"a chunk and a byte", lineToFill(FileChunk + 1)},
      {"two chunks", lineToFill(2 * FileChunk)},
      {"lines across chunks, outside ASCII",
       [] {
         std::string text;
         while (text.size() < 2 * FileChunk)
           text += "刷新 \U0001F600 " + std::string(300, 'y') + "\r\n";
         return text;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string inMemory = fileOf(c.text);
    WriteEditorStateFile(path, *window.memo);
    EXPECT_EQ(ReadAll(path), inMemory);
  }
  EXPECT_EQ(fileOf(lineToFill(FileChunk)).size(), FileChunk);
}

// The write stops at the first piece that does not fit, while the editor's stream is still being
// made, or at its end: the old file stays, and no piece of the new one.
TEST_F(EditorStateFileTest, AWriteThatFailsInAnyChunkLeavesTheOldFileIntact) {
  WriteEditorStateFile(path, *window.memo);
  const std::string old = ReadAll(path);
  window.memo->SetText(std::string(5 * FileChunk, 'x'));
  for (const rlim_t limit :
       {FileChunk - 1, FileChunk, FileChunk + 1, 3 * FileChunk, 5 * FileChunk + 100}) {
    SCOPED_TRACE(limit);
    TFileSizeLimit sizeLimit(limit);
    ASSERT_TRUE(sizeLimit.Set());
    ExpectAWriteStoppedShortToLeave(old);
  }
}

// What the reader takes in but the writer would store otherwise: the next write would change the
// file, so it is kept first. Each case also shows that the write gives back the file exactly
// when the read says it would.
TEST_F(EditorStateFileTest, TellsAFileThatTheEditorWritesBackFromOneItWouldChange) {
  const std::string ok = EditorStream(Bytes({0x06}) + Name("ok"));
  TMemoryStream wideHeader;
  const TResourceHeaderNote note = BeginResourceHeader(wideHeader, "T\u00e9");
  wideHeader.WriteBuffer(ok.data(), static_cast<std::int64_t>(ok.size()));
  EndResourceHeader(wideHeader, note);
  const auto file = [](const std::string& stream) { return MemoHeader(stream.size()) + stream; };
  const auto line = [&](const std::string& value) { return file(EditorStream(value)); };
  const std::string longLine(300, 'x');
  const struct {
    const char* what;
    std::string bytes;
    bool same;
  } cases[] = {
      {"as the editor writes it", file(ok), true},
      {"a line of 300 bytes with its 4-byte count", line(Bytes({0x0C, 0x2C, 1, 0, 0}) + longLine),
       true},
      {"UTF-16 where it is the shorter", line(Bytes({0x12, 1, 0, 0, 0, 0x37, 0x52})), true},
      {"UTF-8 where it is the shorter", line(Bytes({0x14, 3, 0, 0, 0, 0xC3, 0xA9, 'a'})), true},
      {"an empty line", line(Bytes({0x12, 0, 0, 0, 0})), true},

      {"bytes after the editor", file(ok) + "more", false},
      {"a header of another size", MemoHeader(ok.size() + 1) + ok, false},
      {"the 32-bit resource header", wideHeader.Bytes(), false},
      {"a lone surrogate in a wide string", line(Bytes({0x12, 1, 0, 0, 0, 0x00, 0xD8})), false},
      {"a short line with a 4-byte count", line(Bytes({0x0C, 2, 0, 0, 0, 'o', 'k'})), false},
      {"a 32-bit integer for a small one",
       file(EditorStream(Bytes({0x06}) + Name("ok"), "", Bytes({0x04, 0x2F, 0x01, 0, 0}))), false},
      {"a 16-bit integer for a small one",
       file(EditorStream(Bytes({0x06}) + Name("ok"), "", Bytes({0x03, 0x2F, 0x01}),
                         Bytes({0x03, 0xF3, 0xFF}))),
       false},
      {"Windows-1252 outside ASCII", line(Bytes({0x06, 1, 0xE9})), false},
      {"UTF-8 where UTF-16 is as short", line(Bytes({0x14, 2, 0, 0, 0, 0xC3, 0xA9})), false},
      {"UTF-16 for ASCII", line(Bytes({0x12, 1, 0, 0, 0, 'a', 0})), false},
      {"ill-formed UTF-8", line(Bytes({0x14, 3, 0, 0, 0, 0xFF, 'a', 'b'})), false},
      {"an empty line in Windows-1252", line(Bytes({0x06, 0})), false},
      {"a NUL in a line", line(Bytes({0x06, 3, 'a', 0, 'b'})), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.bytes);
    EditorWindow read;
    EXPECT_EQ(ReadEditorStateFile(path, *read.memo), c.same);
    EXPECT_EQ(EditorStateFileHolds(path, *read.memo), c.same);
    WriteEditorStateFile(path, *read.memo);
    EXPECT_EQ(ReadAll(path) == c.bytes, c.same);
  }
}

// The same for stored files. An editor without lines stores none and is read back holding the
// line of the window's design: the write then differs, but keeps all the file held.
TEST_F(EditorStateFileTest, TheReadTellsOfEachStoredFileWhetherTheWriteGivesItBack) {
  const struct {
    const char* seed;
    bool same;
    bool givenBack;
  } cases[] = {
      {"template.dat", true, true},
      {"mixed_text_resized.dat", true, true},
      {"settings_32bit_header.dat", false, false},
      {"empty_editor.dat", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const std::string stored = ReadAll(fs::path(BRAMBLEBY_TEST_DATA "/seeds") / c.seed);
    ASSERT_FALSE(stored.empty());
    WriteAll(path, stored);
    EditorWindow read;
    EXPECT_EQ(ReadEditorStateFile(path, *read.memo), c.same);
    EXPECT_EQ(EditorStateFileHolds(path, *read.memo), c.givenBack);
    WriteEditorStateFile(path, *read.memo);
    EXPECT_EQ(ReadAll(path) == stored, c.givenBack);
  }
}

// The comparison that spares a close its write: only the file that the write would give again
// holds the editor; it reads and changes nothing else, and a file it cannot read holds nothing.
TEST_F(EditorStateFileTest, HoldsTheEditorOnlyWhenTheWriteWouldGiveTheSameBytes) {
  window.memo->SetText("first line\r\n\U0001F600 and more\r\n" + std::string(70000, 'x'));
  WriteEditorStateFile(path, *window.memo);
  const std::string written = ReadAll(path);
  std::string otherByte = written;
  otherByte[written.size() / 2] = 'y';
  const struct {
    const char* what;
    std::string bytes;
    bool holds;
  } cases[] = {
      {"the bytes the write gives", written, true},
      {"one byte other in the text", otherByte, false},
      {"cut short by its last byte", written.substr(0, written.size() - 1), false},
      {"cut short in its header", written.substr(0, 5), false},
      {"one byte more", written + "x", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.bytes);
    EXPECT_EQ(EditorStateFileHolds(path, *window.memo), c.holds);
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
  fs::remove(path);
  EXPECT_FALSE(EditorStateFileHolds(path, *window.memo));
  fs::create_directory(path);
  EXPECT_FALSE(EditorStateFileHolds(path, *window.memo));
}

TEST_F(EditorStateFileTest, ReadingAMissingFileNamesItsPath) {
  try {
    ReadEditorStateFile(path, *window.memo);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file \"" + path + "\". No such file or directory");
  }
}

TEST_F(EditorStateFileTest, BackUpKeepsTheFileBesideItself) {
  WriteAll(path, "unreadable");
  WriteAll(path + ".bak", "older copy");
  BackUpEditorStateFile(path);
  EXPECT_EQ(ReadAll(path + ".bak"), "unreadable");
  EXPECT_EQ(ReadAll(path), "unreadable");
  EXPECT_EQ((Entries()), (std::vector<std::string>{"brambleby.dat", "brambleby.dat.bak"}));
}

// Another copy that writes the file meanwhile is waited for. Its write may have put a file of its
// own in the place of the one that could not be read: that is nothing to keep, and the copy that
// could not read the file either has kept it already.
TEST_F(EditorStateFileTest, BackUpWaitsForAnotherCopysWriteAndKeepsOnlyTheFileThatWasThere) {
  struct TCase {
    const char* name;
    bool replaced;
    const char* kept;
  };
  for (const TCase& c : {TCase{"its write failed", false, "unreadable"},
                         TCase{"its write replaced the file", true, "older copy"}}) {
    SCOPED_TRACE(c.name);
    WriteAll(path, "unreadable");
    WriteAll(path + ".bak", "older copy");
    const int writer = ::open(path.c_str(), O_RDWR);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    bool waited = false;
    const TLockWaitInstead otherCopysWrite([&] {
      waited = true;
      if (c.replaced) {
        WriteAll(path + ".new", "the other copy's");
        fs::rename(path + ".new", path);
      }
      ::close(writer);
    });
    EXPECT_NO_THROW(BackUpEditorStateFile(path));
    EXPECT_TRUE(waited);
    EXPECT_EQ(ReadAll(path + ".bak"), c.kept);
  }
}

TEST(EditorStateFilePath, IsTheExecutablesPathWithDat) {
  if (::access(fs::canonical("/proc/self/exe").parent_path().c_str(), W_OK | X_OK) != 0)
    GTEST_SKIP() << "the tests' folder may not be written: their state file is the user's";
  std::string path = EditorStateFilePath();
  EXPECT_EQ(fs::path(path).filename(), "unit_tests.dat");
  EXPECT_EQ(fs::path(path).parent_path(), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
