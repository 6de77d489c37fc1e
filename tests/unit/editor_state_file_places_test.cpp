// The state file wherever a user may have it: beside killed writes, behind links, as a FIFO, with
// modes that keep it from its user, under long names. Each case shows the folder's files, their
// modes and bytes, after the read, the write, the backup or the close that it runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "child_action.h"
#include "editor_fixture.h"
#include "persistence/editor_state_file.h"
#include "persistence/file_handle.h"
#include "persistence/file_place.h"
#include "persistence/stream_errors.h"
#include "persistence/temporary_file.h"
#include "state_folder.h"
#include "user_without_root.h"

namespace {

namespace fs = std::filesystem;

// The editor that the writes store, and the bytes it comes to.
std::string EditorBytes() {
  static const std::string bytes = [] {
    TStateFolder scratch;
    EditorWindow window;
    WriteEditorStateFile(scratch.path, *window.memo);
    return ReadAll(scratch.path);
  }();
  return bytes;
}

std::string Mode(const struct stat& info) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", info.st_mode & 07777);
  return text;
}

// The bytes of the file at `place`, which may lie beyond a path the system takes whole; a file
// of the tests' own that its mode keeps from them is read all the same.
std::string ReadAt(const TFilePlace& place) {
  const int folder = place.folder.Get();
  const char* name = place.name.c_str();
  TFileHandle file(::openat(folder, name, O_RDONLY | O_CLOEXEC));
  struct stat info = {};
  if (!file && ::fstatat(folder, name, &info, 0) == 0 && ::fchmodat(folder, name, 0400, 0) == 0) {
    file = TFileHandle(::openat(folder, name, O_RDONLY | O_CLOEXEC));
    ::fchmodat(folder, name, info.st_mode & 07777, 0);
  }
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; file && (n = ::read(file.Get(), buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

// One line a file: its path in the folder, its kind or mode, how many names it has when more
// than one, and its bytes: quoted when short, the editor's as <editor>, else their number.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> lines;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const TFilePlace place = OpenPlaceOf(entry.path().string());
    struct stat info = {};
    ::fstatat(place.folder.Get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW);
    std::string line = entry.path().lexically_relative(folder).string() + " ";
    if (S_ISLNK(info.st_mode)) {
      char text[4096];
      const ssize_t length = ::readlinkat(place.folder.Get(), place.name.c_str(), text, 4096);
      line += "-> " + std::string(text, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    } else if (S_ISDIR(info.st_mode)) {
      line += "folder";
    } else if (S_ISFIFO(info.st_mode)) {
      line += "fifo " + Mode(info);
    } else {
      line += Mode(info);
      if (info.st_nlink > 1) line += " x" + std::to_string(info.st_nlink);
      if (info.st_size > 64) {
        const bool editor = static_cast<std::size_t>(info.st_size) == EditorBytes().size() &&
                            ReadAt(place) == EditorBytes();
        line += editor ? " <editor>" : " " + std::to_string(info.st_size) + " bytes";
      } else {
        line += " \"" + ReadAt(place) + "\"";
      }
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

void WriteFile(const fs::path& path, const std::string& bytes, fs::perms mode) {
  WriteAll(path, bytes);
  fs::permissions(path, mode);
}

constexpr fs::perms Mode0600 = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms Mode0644 = Mode0600 | fs::perms::group_read | fs::perms::others_read;

enum class TAction { Read, Write, BackUp, Close };

// What the user without root is, for files that are theirs or another's.
TUser Nobody() {
  std::string why;
  return UserWithoutRoot(why).value_or(TUser{::getuid(), ::getgid()});
}

// Runs the action on the state file at `path`; what it came to: the error's message, the text
// read, or nothing.
std::string Act(TAction action, const std::string& path) {
  EditorWindow window;
  try {
    switch (action) {
      case TAction::Read:
        ReadEditorStateFile(path, *window.memo);
        return "read " + window.memo->Text();
      case TAction::Close:
        BackUpEditorStateFile(path);
        [[fallthrough]];
      case TAction::Write:
        WriteEditorStateFile(path, *window.memo);
        break;
      case TAction::BackUp:
        BackUpEditorStateFile(path);
        break;
    }
  } catch (const Exception& error) {
    return error.Message();
  }
  return "";
}

// The same in a process of its own: the action's number and the path.
const TChildActionName actAsAnotherUser("state-file-action", [](const std::vector<std::string>& a) {
  return Act(static_cast<TAction>(std::stoi(a.at(0))), a.at(1));
});

// A write of a large editor that takes a while, to be killed part-way.
const TChildActionName writeALargeEditor("write-a-large-editor",
                                         [](const std::vector<std::string>& arguments) {
                                           EditorWindow window;
                                           window.memo->SetText(std::string(64 << 20, 'x'));
                                           WriteEditorStateFile(arguments.at(0), *window.memo);
                                           return std::string();
                                         });

class EditorStateFilePlacesTest : public ::testing::Test, public TStateFolder {
 public:
  void SetUp() override { oldMask_ = ::umask(022); }
  void TearDown() override { ::umask(oldMask_); }

  // Runs the action on the state file, as the user without root when `withoutRoot`.
  std::string Run(TAction action, bool withoutRoot) {
    if (!withoutRoot) return Act(action, path);
    std::string why;
    const std::optional<std::string> outcome =
        RunWithoutRoot("state-file-action", {std::to_string(static_cast<int>(action)), path}, why);
    EXPECT_TRUE(outcome) << why;
    return outcome.value_or("");
  }

  // Another user's link: only root can give one away.
  bool MakeForeignLink(const std::string& target) {
    fs::create_symlink(target, path);
    const TUser nobody = Nobody();
    whyNot = "only root can give a link to another user";
    return ::geteuid() == 0 && nobody.uid != 0 &&
           ::lchown(path.c_str(), nobody.uid, nobody.gid) == 0;
  }

  // Open handles a case keeps for the length of its action.
  std::vector<TFileHandle> held;
  // Why the folder that a case needs cannot be had here, when it cannot.
  std::string whyNot;

 private:
  mode_t oldMask_ = 0;
};

bool MakeFifo(EditorStateFilePlacesTest& t) {
  return ::mkfifo(t.path.c_str(), 0600) == 0;
}

bool LinkToElsewhere(EditorStateFilePlacesTest& t) {
  fs::create_directory(t.folder / "elsewhere");
  WriteFile(t.folder / "elsewhere" / "real.dat", "old", Mode0600);
  fs::create_symlink("elsewhere/real.dat", t.path);
  return true;
}

bool ForeignLinkToSecret(EditorStateFilePlacesTest& t) {
  WriteFile(t.folder / "secret", "root's", Mode0600);
  return t.MakeForeignLink("secret");
}

struct TPlaceCase {
  const char* name;
  TAction action;
  // Makes the folder as the case needs it; false, with the reason in the test's `whyNot`, when
  // it cannot be had here (the case is skipped).
  std::function<bool(EditorStateFilePlacesTest&)> prepare;
  // The outcome, with the state file's full path for %s.
  std::string outcome;
  // The folder's listing, with the folder's full path for %s.
  std::vector<std::string> after;
  bool withoutRoot = false;
};

std::string Filled(std::string text, const std::string& path) {
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
  return text;
}

std::vector<TPlaceCase> PlaceCases() {
  const std::string longName(248, 'b');
  // Names as a write gives its temporary files, and one whose check code does not fit.
  const std::string stray = NewTemporaryName();
  const std::string emptyStray = NewTemporaryName();
  const std::string heldStray = NewTemporaryName();
  const std::string usersOwn = NewTemporaryName();
  std::string wrongCheck = NewTemporaryName();
  wrongCheck.back() = wrongCheck.back() == 'A' ? 'B' : 'A';
  return {
      {"the strays of killed writes go; a running write's, earlier versions' and the user's "
       "own files stay",
       TAction::Write,
       [=](EditorStateFilePlacesTest& t) {
         WriteFile(t.folder / stray, EditorBytes().substr(0, 10), Mode0600);
         WriteFile(t.folder / emptyStray, "", Mode0600);
         WriteFile(t.folder / heldStray, EditorBytes().substr(0, 10), Mode0600);
         t.held.emplace_back(::open((t.folder / heldStray).c_str(), O_RDONLY));
         ::flock(t.held.back().Get(), LOCK_EX);
         WriteFile(t.folder / usersOwn, "mine", Mode0600);
         WriteFile(t.folder / wrongCheck, EditorBytes().substr(0, 10), Mode0600);
         WriteFile(t.folder / ".brambleby-Stray1", EditorBytes(), Mode0600);
         WriteFile(t.folder / "brambleby.dat.Ab12Cd", "mine too", Mode0644);
         return true;
       },
       "",
       {heldStray + " 0600 \"" + EditorBytes().substr(0, 10) + "\"", usersOwn + " 0600 \"mine\"",
        wrongCheck + " 0600 \"" + EditorBytes().substr(0, 10) + "\"",
        ".brambleby-Stray1 0600 <editor>", "brambleby.dat 0644 <editor>",
        "brambleby.dat.Ab12Cd 0644 \"mine too\""}},
      {"a name of 252 characters: the temporary name still fits",
       TAction::Write,
       [longName](EditorStateFilePlacesTest& t) {
         t.path = (t.folder / (longName + ".dat")).string();
         return true;
       },
       "",
       {longName + ".dat 0644 <editor>"}},
      {"a link of the user's: the file it leads to is replaced in its folder, the link stays",
       TAction::Write,
       LinkToElsewhere,
       "",
       {"brambleby.dat -> elsewhere/real.dat", "elsewhere folder",
        "elsewhere/real.dat 0600 <editor>"}},
      {"a chain of links to a file not there yet: it is made where the last one points",
       TAction::Write,
       [](EditorStateFilePlacesTest& t) {
         fs::create_directory(t.folder / "elsewhere");
         fs::create_symlink(t.folder / "elsewhere" / "next", t.path);
         fs::create_symlink("new.dat", t.folder / "elsewhere" / "next");
         return true;
       },
       "",
       {"brambleby.dat -> %s/elsewhere/next", "elsewhere folder", "elsewhere/new.dat 0644 <editor>",
        "elsewhere/next -> new.dat"}},
      {"a link of another user's is not written through",
       TAction::Write,
       ForeignLinkToSecret,
       "Cannot create file \"%s\". A symbolic link that another user owns",
       {"brambleby.dat -> secret", "secret 0600 \"root's\""}},
      {"a FIFO is refused at once",
       TAction::Write,
       MakeFifo,
       "Cannot create file \"%s\". Not a regular file",
       {"brambleby.dat fifo 0600"}},

      {"a FIFO is refused at once, without waiting for a writer",
       TAction::Read,
       MakeFifo,
       "Cannot open file \"%s\". Not a regular file",
       {"brambleby.dat fifo 0600"}},
      {"a link of the user's is read through",
       TAction::Read,
       [](EditorStateFilePlacesTest& t) {
         WriteFile(t.folder / "real.dat", EditorBytes(), Mode0600);
         fs::create_symlink("real.dat", t.path);
         return true;
       },
       "read Memo1\r\n",
       {"brambleby.dat -> real.dat", "real.dat 0600 <editor>"}},
      {"a link of another user's is not read through",
       TAction::Read,
       [](EditorStateFilePlacesTest& t) {
         const bool made = ForeignLinkToSecret(t);
         WriteAll(t.folder / "secret", EditorBytes());
         return made;
       },
       "Cannot open file \"%s\". A symbolic link that another user owns",
       {"brambleby.dat -> secret", "secret 0600 <editor>"}},

      {"a backup is a hard link that keeps the mode, and replaces an older backup",
       TAction::BackUp,
       [](EditorStateFilePlacesTest& t) {
         WriteFile(t.path, "unreadable", Mode0600);
         WriteFile(t.path + ".bak", "older", Mode0644);
         return true;
       },
       "",
       {"brambleby.dat 0600 x2 \"unreadable\"", "brambleby.dat.bak 0600 x2 \"unreadable\""}},
      {"a link planted at the backup's name is replaced, not followed",
       TAction::BackUp,
       [](EditorStateFilePlacesTest& t) {
         WriteFile(t.path, "unreadable", Mode0600);
         WriteFile(t.folder / "victim", "victim's", Mode0644);
         fs::create_symlink("victim", t.path + ".bak");
         return true;
       },
       "",
       {"brambleby.dat 0600 x2 \"unreadable\"", "brambleby.dat.bak 0600 x2 \"unreadable\"",
        "victim 0644 \"victim's\""}},
      {"a sparse file of 2 GB is linked, not copied",
       TAction::BackUp,
       [](EditorStateFilePlacesTest& t) {
         WriteFile(t.path, "", Mode0644);
         return ::truncate(t.path.c_str(), off_t{2} << 30) == 0;
       },
       "",
       {"brambleby.dat 0644 x2 2147483648 bytes", "brambleby.dat.bak 0644 x2 2147483648 bytes"}},
      {"a file the user may not read is moved aside, and the close then writes",
       TAction::Close,
       [](EditorStateFilePlacesTest& t) {
         fs::permissions(t.folder, fs::perms::all);
         WriteFile(t.path, "no one's to read", fs::perms::none);
         const TUser nobody = Nobody();
         return ::chown(t.path.c_str(), nobody.uid, nobody.gid) == 0;
       },
       "",
       {"brambleby.dat 0644 <editor>", "brambleby.dat.bak 0000 \"no one's to read\""},
       true},
      {"another user's file that may not be linked is copied, with no group bits for another "
       "group",
       TAction::BackUp,
       [](EditorStateFilePlacesTest& t) {
         fs::permissions(t.folder, fs::perms::all);
         WriteFile(t.path, "root's", Mode0644 | fs::perms::group_write);
         // The system then refuses the user a link to a file that is not theirs to write.
         t.whyNot = "needs root, and the system refusing links to files not the user's own";
         return ::geteuid() == 0 && ReadAll("/proc/sys/fs/protected_hardlinks") == "1\n";
       },
       "",
       {"brambleby.dat 0664 \"root's\"", "brambleby.dat.bak 0604 \"root's\""},
       true},
      {"a FIFO leaves nothing to keep", TAction::BackUp, MakeFifo, "", {"brambleby.dat fifo 0600"}},
      {"a link of the user's: the backup lies beside the file it leads to",
       TAction::BackUp,
       LinkToElsewhere,
       "",
       {"brambleby.dat -> elsewhere/real.dat", "elsewhere folder",
        "elsewhere/real.dat 0600 x2 \"old\"", "elsewhere/real.dat.bak 0600 x2 \"old\""}},
      {"a link of another user's: nothing is followed, nothing kept",
       TAction::BackUp,
       ForeignLinkToSecret,
       "",
       {"brambleby.dat -> secret", "secret 0600 \"root's\""}},
  };
}

// The case as a failure names it.
void PrintTo(const TPlaceCase& c, std::ostream* out) {
  *out << c.name;
}

// A test name of the case's words.
std::string PlaceCaseName(const ::testing::TestParamInfo<TPlaceCase>& info) {
  std::string name;
  bool wordStart = true;
  for (const char c : std::string_view(info.param.name)) {
    if (c == '\'') continue;
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return name;
}

class EditorStateFilePlaceTest : public EditorStateFilePlacesTest,
                                 public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(EditorStateFilePlaceTest, ComesToItsOutcome) {
  const TPlaceCase& c = GetParam();
  if (!c.prepare(*this)) GTEST_SKIP() << whyNot;
  std::string why;
  if (c.withoutRoot && !UserWithoutRoot(why)) GTEST_SKIP() << why;
  EXPECT_EQ(Run(c.action, c.withoutRoot), Filled(c.outcome, path));
  std::vector<std::string> after;
  for (const std::string& line : c.after) after.push_back(Filled(line, folder.string()));
  std::sort(after.begin(), after.end());
  EXPECT_EQ(Listing(folder), after);
}

INSTANTIATE_TEST_SUITE_P(EachPlaceAndKindOfFile, EditorStateFilePlaceTest,
                         ::testing::ValuesIn(PlaceCases()), PlaceCaseName);

// A copy killed while it writes leaves its temporary file; the next write, in any copy, removes
// it, and the state file was the old one throughout.
TEST_F(EditorStateFilePlacesTest, AWriteKilledPartWayLeavesAStrayThatTheNextWriteRemoves) {
  EXPECT_EQ(Run(TAction::Write, false), "");
  const pid_t writer = StartChildAction("write-a-large-editor", {path}, std::nullopt);
  // Killed once its temporary file has begun to fill.
  auto stray = [&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "brambleby.dat" && entry.file_size() > 0) return true;
    return false;
  };
  while (!stray()) {
    ASSERT_EQ(::waitpid(writer, nullptr, WNOHANG), 0) << "the write ended before it was killed";
    ::usleep(1000);
  }
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ASSERT_EQ(Entries().size(), 2u);
  EXPECT_EQ(ReadAll(path), EditorBytes());

  EXPECT_EQ(Run(TAction::Write, false), "");
  EXPECT_EQ(Listing(folder), std::vector<std::string>{"brambleby.dat 0644 <editor>"});
}

// State files of 248 to 255 bytes, the longest names the folder takes: a damaged one is kept under
// a name that fits, as that file's backup, and the file written after it reads again.
TEST_F(EditorStateFilePlacesTest, ADamagedFileOfTheLongestNamesIsKeptAndReplaced) {
  for (std::size_t length = 248; length <= 255; ++length) {
    SCOPED_TRACE(length);
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string name = std::string(length - 4, 'b') + ".dat";
    path = (folder / name).string();
    WriteAll(path, "damaged");
    ASSERT_EQ(Run(TAction::Read, false), "Invalid stream format");

    EXPECT_EQ(Run(TAction::Close, false), "");
    EXPECT_EQ(Run(TAction::Read, false), "read Memo1\r\n");
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    const std::string& backup = entries[0] == name ? entries[1] : entries[0];
    EXPECT_EQ(ReadAll(folder / backup), "damaged");
    EXPECT_LE(backup.size(), 255u);
    EXPECT_TRUE(backup.starts_with(std::string(200, 'b'))) << backup;
    EXPECT_TRUE(backup.ends_with(".dat.bak")) << backup;
  }
}

// An executable path of 4088 characters, just within what the system takes whole: its state file
// and that file's backup lie beyond it, and are reached through their folder.
TEST_F(EditorStateFilePlacesTest, APathLongerThanTheSystemTakesWholeIsWrittenAndKept) {
  const std::string program = "/brambleby";
  fs::path deep = folder;
  while (4088 - deep.string().size() - program.size() > 255) deep /= std::string(200, 'd');
  deep /= std::string(4088 - deep.string().size() - program.size() - 1, 'e');
  fs::create_directories(deep);
  path = deep.string() + program + ".dat";
  ASSERT_EQ(path.size(), 4092u);

  EXPECT_EQ(Run(TAction::Write, false), "");
  EXPECT_EQ(Run(TAction::Read, false), "read Memo1\r\n");
  EXPECT_EQ(Run(TAction::BackUp, false), "");
  EXPECT_EQ(Listing(deep), (std::vector<std::string>{"brambleby.dat 0644 x2 <editor>",
                                                     "brambleby.dat.bak 0644 x2 <editor>"}));
}

}  // namespace
