#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/file_handle.h"
#include "tests/unit/user_without_root.h"

// A copy of the program in a folder of its own, run as a process of its own on the test's
// display (or another), as a user runs it: its state file lies beside the copy, and the user's
// state folder is in the copy's folder too.
class TProgramCopy {
 public:
  TProgramCopy();
  // The program where it lies, not copied (an installed one: Install runs it without root); the
  // folder then holds only what the test keeps.
  explicit TProgramCopy(std::filesystem::path installedProgram);
  ~TProgramCopy();
  TProgramCopy(const TProgramCopy&) = delete;
  TProgramCopy& operator=(const TProgramCopy&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path StateFile() const;
  // The program's folder in the user's state folder: where its rescue files go.
  std::filesystem::path UserStateFolder() const { return stateHome_ / "brambleby"; }

  // Makes the copy an installed one: its folder may only be read, and it runs as a user without
  // root (as "nobody" when the tests run as root) whose state folder is one of the test's own.
  // False, with the reason in `why`, when no such user can be had.
  bool Install(std::string& why);

  // Keeps the copy where it is, its state beside it, but has it run as a user without root, who
  // may write in its folder: a test can then take that right away while it runs. False, with the
  // reason in `why`, when no such user can be had.
  bool RunWithoutRoot(std::string& why);

  // Names and values added to the copy's environment.
  using TEnvironment = std::vector<std::pair<std::string, std::string>>;

  // Starts the copy with these arguments, on its display or with none, and returns at once.
  void Launch(const std::vector<std::string>& arguments, bool withDisplay,
              const TEnvironment& environment = {});
  // Puts a new executable in the copy's place while it runs, as an update or a rebuild does.
  void ReplaceExecutable() const;
  // Moves the copy into nested folders, so that its path is longer than `length` characters:
  // longer than the system reports whole when `length` is PATH_MAX. It is then started from its
  // folder, as ./brambleby.
  void MoveDeep(std::size_t length);
  // The names in the copy's folder and the bytes of one of its files, wherever it lies.
  std::vector<std::string> ProgramFolderEntries() const;
  std::string ReadBesideProgram(const std::string& name) const;

  // Starts the copy on `display` (none: the test's) with `environment` added to its own, and
  // waits until its main window, or a box shown before it, shows; false if none ever does.
  bool Start(const std::string& display = "", const TEnvironment& environment = {});
  // Waits until a main window, or a box shown before it, shows other than the one found before:
  // the main window once the box at start has had its answer. False if none does.
  bool WaitForWindow();
  // Whether its main window lies above that of `other` on the screen.
  bool LiesAbove(const TProgramCopy& other) const;
  pid_t Pid() const { return pid_; }
  // The main window's caption.
  std::string Caption() const;
  // The main window's class: its instance name and its class name.
  std::pair<std::string, std::string> WindowClass() const;
  // Asks the main window to close, as its title bar's close button does.
  void RequestClose() const;
  // Types letters, digits and spaces into the main window, which gets the keyboard focus first.
  void Type(std::string_view text) const;
  // Presses and releases `keysym` there while the `modifiers` (keysyms too) are held.
  void PressKey(unsigned keysym, const std::vector<unsigned>& modifiers = {}) const;
  // Waits until a box shows over the main window; false if none does.
  bool WaitForBox() const;
  // Waits until a menu of the copy's (a popup window of its own) shows; false if none does.
  bool WaitForMenu() const;
  void Signal(int signal) const;
  // Waits for the process to end; its exit code, or nothing if it went on running past the
  // deadline or was killed.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // What the process wrote to stdout and to stderr.
  std::string Output() const;
  std::string ErrorOutput() const;

 private:
  // Presses and releases each key in turn (X key symbols) in the main window.
  void PressKeys(const std::vector<unsigned long>& keys) const;
  // The folder that holds the copy, reached through the nested folders.
  TFileHandle OpenProgramFolder() const;
  void RemoveDeep() const;

  std::filesystem::path folder_;
  std::filesystem::path program_;
  // The user without root who runs the copy; none: the tests' own user.
  std::optional<TUser> user_;
  // Installed: its state is in the user's state folder.
  bool installed_ = false;
  std::filesystem::path stateHome_;
  // The X display the copy runs on; empty: the test's.
  std::string display_;
  // The nested folders below `folder_` that hold the copy; none when it lies in `folder_`.
  std::vector<std::string> deep_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
};

// The copy starts again with the caption of a start from the state file, and closes.
void ExpectTheNextStartReadsIt(TProgramCopy& program);
