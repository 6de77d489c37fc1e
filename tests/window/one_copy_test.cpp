#include <X11/keysym.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/one_copy.h"
#include "persistence/editor_state_file.h"
#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/program_copy.h"
#include "tests/window/session_bus.h"
#include "tests/window/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Longer than the program waits after a change before it writes.
constexpr auto LongerThanTheDelay = 3s;

// Which file, as of when: a write puts a new file in place of the old, with an inode of its own.
std::optional<std::pair<ino_t, long>> Stamp(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_ino, info.st_mtim.tv_nsec};
}

std::string StoredText(const fs::path& path) {
  EditorWindow stored;
  ReadEditorStateFile(path.string(), *stored.memo);
  return stored.memo->Text();
}

const std::string TypedAfterTheTemplate = TemplateText() + "typed\r\n";

// Types into the first copy and waits for its write: it has the file, and writes it.
void TypeAndWaitForTheWrite(TProgramCopy& program) {
  program.Type("typed");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(program.StateFile()); }));
}

TEST(OneCopyTest, TheIdentityOnTheBusIsThatOfTheStateFilesRealPath) {
  TStateFolder state, other;
  fs::create_directory(state.folder / "real");
  fs::create_directory_symlink(state.folder / "real", state.folder / "link");
  const std::string real = (state.folder / "real" / "brambleby.dat").string();
  EXPECT_EQ(RealStateFilePath((state.folder / "link" / "brambleby.dat").string()), real);
  EXPECT_EQ(RealStateFilePath(real), real);
  const std::string id = ApplicationIdFor(real);
  EXPECT_TRUE(g_application_id_is_valid(id.c_str())) << id;
  EXPECT_TRUE(id.starts_with("org.brambleby.Brambleby.")) << id;
  EXPECT_NE(ApplicationIdFor(other.path), id);
}

TEST(OneCopyTest, ASecondStartOnTheSameFileBringsTheFirstCopysWindowToTheFront) {
  const TSessionBus bus;
  const TProgramCopy::TEnvironment onTheBus{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
  TProgramCopy first, other;
  ASSERT_TRUE(first.Start("", onTheBus));
  // Another copy in another folder has a file of its own: both run.
  ASSERT_TRUE(other.Start("", onTheBus));
  ASSERT_TRUE(WaitUntil([&] { return other.LiesAbove(first); }));

  TProgramCopy again(first.Folder() / "brambleby");
  again.Launch({}, true, onTheBus);
  EXPECT_EQ(again.WaitForExit(), 0) << again.ErrorOutput();
  EXPECT_TRUE(WaitUntil([&] { return first.LiesAbove(other); }));

  TypeAndWaitForTheWrite(first);
  first.RequestClose();
  EXPECT_EQ(first.WaitForExit(), 0);
  EXPECT_EQ(StoredText(first.StateFile()), TypedAfterTheTemplate);
  other.RequestClose();
  EXPECT_EQ(other.WaitForExit(), 0);
}

struct TAnswer {
  const char* what;
  unsigned key;
  bool readOnly;
};

// Where the running copy cannot be reached (no session bus), or does not answer (it hangs), a
// second start on its file says so and asks; either way there is one writer.
class FileInUseTest : public ::testing::TestWithParam<TAnswer> {
 protected:
  // The second start's box, its answer, and what follows from it.
  void AskAndAnswer(TProgramCopy& first, const TProgramCopy::TEnvironment& environment) {
    const auto written = Stamp(first.StateFile());
    TProgramCopy again(first.Folder() / "brambleby");
    ASSERT_TRUE(again.Start("", environment)) << again.ErrorOutput();
    EXPECT_EQ(again.Caption(), "brambleby");
    again.PressKey(GetParam().key);
    if (!GetParam().readOnly) {
      EXPECT_EQ(again.WaitForExit(), 0);
      EXPECT_EQ(Stamp(first.StateFile()), written);
      return;
    }
    ASSERT_TRUE(again.WaitForWindow());
    EXPECT_EQ(again.Caption(), "Brambleby (read-only)");
    again.Type("other");
    std::this_thread::sleep_for(LongerThanTheDelay);
    again.Signal(SIGTERM);
    EXPECT_EQ(again.WaitForExit(), 0);
    EXPECT_EQ(Stamp(first.StateFile()), written) << "the read-only copy wrote";
  }
};

TEST_P(FileInUseTest, WithoutASessionBus) {
  TProgramCopy first;
  // A socket that nobody listens on. (Not one at the root: the engine's sandbox would have to
  // make it, and the page's process would not start.)
  const TProgramCopy::TEnvironment noBus{
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (first.Folder() / "no-bus").string()}};
  ASSERT_TRUE(first.Start("", noBus)) << first.ErrorOutput();
  TypeAndWaitForTheWrite(first);
  AskAndAnswer(first, noBus);
  first.RequestClose();
  EXPECT_EQ(first.WaitForExit(), 0);
  EXPECT_EQ(StoredText(first.StateFile()), TypedAfterTheTemplate);
}

TEST_P(FileInUseTest, WhenTheRunningCopyHangs) {
  const TSessionBus bus;
  const TProgramCopy::TEnvironment onTheBus{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
  TProgramCopy first;
  ASSERT_TRUE(first.Start("", onTheBus));
  TypeAndWaitForTheWrite(first);
  first.Signal(SIGSTOP);
  AskAndAnswer(first, onTheBus);
  first.Signal(SIGCONT);
  first.RequestClose();
  EXPECT_EQ(first.WaitForExit(), 0);
  EXPECT_EQ(StoredText(first.StateFile()), TypedAfterTheTemplate);
}

constexpr TAnswer Answers[] = {
    {"Quit", XK_Escape, false},
    {"ReadOnly", XK_Return, true},
};

INSTANTIATE_TEST_SUITE_P(Answers, FileInUseTest, ::testing::ValuesIn(Answers), CaseName);

}  // namespace
