/*
 * Checks where rescued text is written when the usual place may not work. The fixture points the
 * user's state, cache, runtime and home folders into a temporary folder, and the tests block them
 * one after another by putting plain files in their place. They check the file's name, content and
 * permissions, and the error when no place takes the text or the write stops short.
 */
#include "persistence/rescue_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "environment_variable.h"
#include "file_size_limit.h"
#include "persistence/stream_errors.h"
#include "state_folder.h"

namespace {

namespace fs = std::filesystem;

// "rescued-2025-01-31-14-05-09.txt", perhaps with "-2" or more before ".txt".
bool NamedWithDateAndTime(const std::string& name) {
  // A 0 stands for any digit, and any other character for itself.
  const std::string shape = "rescued-0000-00-00-00-00-00";
  // The 4 is the length of ".txt". The check also keeps the index below and the subtraction for
  // the rest within the name.
  if (name.size() < shape.size() + 4 || !name.ends_with(".txt")) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (shape[i] == '0' ? !digit : name[i] != shape[i]) return false;
  }
  // For "rescued-2025-01-31-14-05-09-2.txt" the rest is "-2"; a "-" without digits is refused.
  const std::string rest = name.substr(shape.size(), name.size() - shape.size() - 4);
  return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                          rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

// The user's folders point into the test's own.
class RescueFileTest : public ::testing::Test, public TStateFolder {
 protected:
  fs::path Base(const char* name) const { return folder / name; }

 private:
  // The folder comes from a base class, so it is there before these members are set up, and they
  // go before it does.
  const TEnvironment stateHome_{"XDG_STATE_HOME", Base("state").c_str()};
  const TEnvironment cacheHome_{"XDG_CACHE_HOME", Base("cache").c_str()};
  const TEnvironment runtime_{"XDG_RUNTIME_DIR", Base("runtime").c_str()};
  const TEnvironment home_{"HOME", Base("home").c_str()};
};

TEST_F(RescueFileTest, KeepsTheTextInANewFileNamedWithTheTimeForTheUserAlone) {
  const std::string first = WriteRescueFile("brambleby", "typed\r\ntext 刷新");
  const std::string second = WriteRescueFile("brambleby", "more");
  EXPECT_EQ(fs::path(first).parent_path(), folder / "state" / "brambleby");
  EXPECT_TRUE(NamedWithDateAndTime(fs::path(first).filename().string())) << first;
  // Two files written within the same second would share a date and time, yet the second must not
  // replace the first.
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadAll(first), "typed\r\ntext 刷新");
  EXPECT_EQ(ReadAll(second), "more");
  EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder / "state" / "brambleby").permissions(), fs::perms::owner_all);
}

// A base folder that is a file cannot hold a folder, for root too.
TEST_F(RescueFileTest, FallsBackThroughTheCacheAndRuntimeFoldersToTheHomeFolder) {
  struct TCase {
    std::vector<const char*> blocked;
    // Where the file goes, and the start of its name.
    const char* folder;
    const char* prefix;
  };
  const TCase cases[] = {
      {{"state"}, "cache/brambleby", "rescued-"},
      {{"state", "cache"}, "runtime/brambleby", "rescued-"},
      {{"state", "cache", "runtime"}, "home", "brambleby-rescued-"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.folder);
    // Made beforehand, since the last case puts its file straight into the home folder.
    fs::create_directory(Base("home"));
    for (const char* name : c.blocked) WriteAll(Base(name), "a file where a folder would go");
    const fs::path rescue = WriteRescueFile("brambleby", "text");
    EXPECT_EQ(rescue.parent_path(), folder / c.folder);
    const std::string name = rescue.filename().string();
    EXPECT_TRUE(name.starts_with(c.prefix)) << rescue;
    // Drops the "brambleby-" that a name in the home folder has in front, so that one check serves
    // both forms.
    EXPECT_TRUE(NamedWithDateAndTime(name.substr(name.find("rescued-")))) << rescue;
    EXPECT_EQ(ReadAll(rescue), "text");
    // The next case needs a clean start: a cache folder left by the first would stand where the
    // second writes a plain file.
    for (const char* base : {"state", "cache", "runtime", "home"}) fs::remove_all(Base(base));
  }
}

TEST_F(RescueFileTest, NoPlaceThatTakesItFailsWithTheStateFoldersCause) {
  for (const char* name : {"state", "cache", "runtime", "home"})
    WriteAll(Base(name), "a file where a folder would go");
  try {
    WriteRescueFile("brambleby", "text");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    // The home folder is tried last, but the error names the state folder, the first choice.
    EXPECT_EQ(error.Message(), "Cannot create file \"" + (folder / "state" / "brambleby").string() +
                                   "\". Not a directory");
  }
}

// A write that stops short (here at the limit of a file's size; on a full disk alike) fails with
// the system's reason and leaves no part of a file behind.
TEST_F(RescueFileTest, AWriteThatStopsShortFailsAndLeavesNoFile) {
  WriteRescueFile("brambleby", "");  // the folder, made before the limit
  const fs::path rescues = folder / "state" / "brambleby";
  // Counts the empty file just written, so the comparison below is with one file, not none.
  const auto before = std::distance(fs::directory_iterator(rescues), fs::directory_iterator());
  {
    // The limit holds for the whole process, so it lives only in this block. Of the 10000 bytes at
    // most 4096 fit, which makes the write fail partway.
    TFileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Set());
    try {
      WriteRescueFile("brambleby", std::string(10000, 'x'));
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& error) {
      EXPECT_TRUE(error.Message().ends_with("\". File too large")) << error.Message();
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(rescues), fs::directory_iterator()), before);
}

}  // namespace
