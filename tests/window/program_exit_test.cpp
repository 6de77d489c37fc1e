#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "persistence/editor_state_file.h"
#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/process_tree.h"
#include "tests/window/program_copy.h"
#include "tests/window/wait_until.h"
#include "tests/window/weston_display.h"
#include "tests/window/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Longer than the program waits after a change before it writes.
constexpr auto LongerThanTheDelay = 3s;
// A way out ends the program within a second; this much leaves room for a busy machine.
constexpr auto Soon = 5000ms;

// Which file, as of when: a write puts a new file in place of the old, with an inode of its own.
struct TFileStamp {
  ino_t inode;
  long seconds, nanoseconds;
  bool operator==(const TFileStamp&) const = default;
};

std::optional<TFileStamp> Stamp(const fs::path& path) {
  struct stat info = {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return TFileStamp{info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The text of the editor that the state file holds.
std::string StoredText(const fs::path& path) {
  EditorWindow stored;
  ReadEditorStateFile(path.string(), *stored.memo);
  return stored.memo->Text();
}

// The template with "typed" where the cursor stands at first, at its end; the text comes back
// line by line, each with its line break.
const std::string TypedAfterTheTemplate = TemplateText() + "typed\r\n";

TEST(ProgramExitTest, TypedTextReachesTheFileWhileTheProgramRunsAndOutlivesAKill) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  std::this_thread::sleep_for(LongerThanTheDelay);
  EXPECT_FALSE(fs::exists(program.StateFile())) << "written before anything changed";

  program.Type("typed");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(program.StateFile()); }));
  const auto written = Stamp(program.StateFile());
  std::this_thread::sleep_for(LongerThanTheDelay);
  EXPECT_EQ(Stamp(program.StateFile()), written) << "written again while nothing changed";
  EXPECT_EQ(program.ProgramFolderEntries(),
            (std::vector<std::string>{".brambleby.dat.lock", "brambleby", "brambleby.dat",
                                      "stderr.txt", "stdout.txt"}));

  program.Signal(SIGKILL);
  EXPECT_EQ(program.WaitForExit(), std::nullopt);
  EXPECT_EQ(StoredText(program.StateFile()), TypedAfterTheTemplate);
  ExpectTheNextStartReadsIt(program);
}

TEST(ProgramExitTest, ALostDisplayWritesTheEditorAndEndsTheProgram) {
  const TXvfbServer server = StartXvfb();
  TProgramCopy program;
  ASSERT_TRUE(program.Start(server.display));
  program.Type("typed");
  // The write that follows the typing shows that the typing has arrived.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(program.StateFile()); }));
  // Another program writes the file meanwhile: it then no longer holds the editor.
  WriteAll(program.StateFile(), TemplateStateFile());
  const auto written = Stamp(program.StateFile());

  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
  EXPECT_EQ(program.WaitForExit(Soon), 0);
  EXPECT_NE(Stamp(program.StateFile()), written) << "not written when the display went";
  EXPECT_EQ(StoredText(program.StateFile()), TypedAfterTheTemplate);
  ExpectTheNextStartReadsIt(program);
}

// Wayland's GDK ends the program at once when its compositor goes; the program writes first.
TEST(ProgramExitTest, ALostWaylandCompositorWritesTheEditorAndEndsTheProgram) {
  const TWestonServer server = StartWeston();
  TProgramCopy program;
  program.Launch({}, true,
                 {{"GDK_BACKEND", "wayland"},
                  {"XDG_RUNTIME_DIR", server.runtimeFolder},
                  {"WAYLAND_DISPLAY", server.socket}});
  // The page's process starts once the window is built.
  ASSERT_TRUE(WaitUntil([&] { return !PageProcesses(program.Pid()).empty(); }));

  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
  EXPECT_EQ(program.WaitForExit(Soon), 0) << program.ErrorOutput();
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

TEST(ProgramExitTest, SigtermWhileTheBoxAtStartIsOpenWritesTheEditorAndEndsTheProgram) {
  TProgramCopy program;
  WriteAll(program.StateFile(), "plain text, not a state file");
  // The box shows before the window, on its own.
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "brambleby");
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(Soon), 0);
  EXPECT_EQ(StoredText(program.StateFile()), "Memo1\r\n");
  EXPECT_EQ(ReadAll(program.StateFile().string() + ".bak"), "plain text, not a state file");
}

TEST(ProgramExitTest, SigtermWhileTheBoxOfAFailedCloseIsOpenWritesTheEditorAndEndsTheProgram) {
  TProgramCopy program;
  fs::create_directory(program.StateFile());
  ASSERT_TRUE(program.Start());
  program.RequestClose();
  ASSERT_TRUE(program.WaitForBox());
  fs::remove(program.StateFile());
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(Soon), 0);
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
}

TEST(ProgramExitTest, ALastWriteThatFailsLeavesTheTextInARescueFileAndAFailingStatus) {
  TProgramCopy program;
  fs::create_directory(program.StateFile());
  ASSERT_TRUE(program.Start());
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(Soon), 1);
  const std::vector<std::string> rescued = Names(program.UserStateFolder());
  ASSERT_EQ(rescued.size(), 1u);
  const fs::path rescue = program.UserStateFolder() / rescued[0];
  EXPECT_EQ(ReadAll(rescue), TemplateText());
  const std::string errors = program.ErrorOutput();
  EXPECT_NE(errors.find("brambleby: Cannot create file \"" + program.StateFile().string() +
                        "\". Is a directory.\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("brambleby: The editor's text is kept in \"" + rescue.string() + "\".\n"),
            std::string::npos)
      << errors;
}

// Where the state file lives is decided at the start: a folder that turns read-only later fails
// the last write, which goes nowhere else (the next start would read the older file beside the
// copy), and the text is rescued.
TEST(ProgramExitTest,
     AFolderThatTurnsReadOnlyWhileTheProgramRunsFailsTheLastWriteAndRescuesTheText) {
  TProgramCopy program;
  std::string why;
  // Root may write whatever the bits say.
  if (!program.RunWithoutRoot(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(program.Start());
  program.Type("typed");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(program.StateFile()); }));
  // Another program writes the file meanwhile, so that the last write has something to change.
  WriteAll(program.StateFile(), TemplateStateFile());
  const std::string written = ReadAll(program.StateFile());
  fs::permissions(program.Folder(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(Soon), 1);
  fs::permissions(program.Folder(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadAll(program.StateFile()), written);
  const std::vector<std::string> rescued = Names(program.UserStateFolder());
  ASSERT_EQ(rescued.size(), 1u) << "the state file was written elsewhere";
  const fs::path rescue = program.UserStateFolder() / rescued[0];
  EXPECT_EQ(ReadAll(rescue), TypedAfterTheTemplate.substr(0, TypedAfterTheTemplate.size() - 2));
  const std::string errors = program.ErrorOutput();
  EXPECT_NE(errors.find("Permission denied.\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("brambleby: The editor's text is kept in \"" + rescue.string() + "\".\n"),
            std::string::npos)
      << errors;
}

}  // namespace
