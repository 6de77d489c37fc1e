#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A copy of the program in a folder of its own, run as a process of its own on the test's
// display (or another), as a user runs it: its state file lies beside the copy, and the user's
// state folder is the folder's "state".
class TProgramCopy {
 public:
  TProgramCopy();
  ~TProgramCopy();
  TProgramCopy(const TProgramCopy&) = delete;
  TProgramCopy& operator=(const TProgramCopy&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path StateFile() const { return folder_ / "brambleby.dat"; }
  std::filesystem::path UserStateFolder() const { return folder_ / "state" / "brambleby"; }

  // Starts the copy on `display` (none: the test's) and waits until its main window, or a box
  // shown before it, shows; false if none ever does.
  bool Start(const std::string& display = "");
  // The main window's caption.
  std::string Caption() const;
  // Asks the main window to close, as its title bar's close button does.
  void RequestClose() const;
  // Types letters, digits and spaces into the window that has the keyboard focus.
  void Type(std::string_view text) const;
  // Waits until a box shows over the main window; false if none does.
  bool WaitForBox() const;
  void Signal(int signal) const;
  // Waits for the process to end; its exit code, or nothing if it went on running past the
  // deadline or was killed.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // What the process wrote to stderr.
  std::string ErrorOutput() const;

 private:
  std::filesystem::path folder_;
  std::string display_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
};
