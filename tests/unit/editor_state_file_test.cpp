#include "persistence/editor_state_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "editor_fixture.h"
#include "persistence/locked_file.h"
#include "persistence/stream_errors.h"
#include "state_folder.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, with the state file's path in it.
class EditorStateFileTest : public ::testing::Test, public TStateFolder {
 protected:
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
  ReadEditorStateFile(path, *next.memo);
  EXPECT_EQ(next.memo->ScrollBars(), ssBoth);
  EXPECT_EQ(next.memo->Text(), "Memo1\r\n");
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

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  try {
    WriteEditorStateFile(path, *window.memo);
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& error) {
    // The limit's own reason; a full disk gives "No space left on device".
    EXPECT_EQ(error.Message(), "Stream write error in file \"" + path + "\". File too large");
  }
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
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
