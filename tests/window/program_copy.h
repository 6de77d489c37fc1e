#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A copy of the program in a folder of its own, run as a process of its own on the test's
// display, as a user runs it: its state file lies beside the copy.
class TProgramCopy {
 public:
  TProgramCopy();
  ~TProgramCopy();
  TProgramCopy(const TProgramCopy&) = delete;
  TProgramCopy& operator=(const TProgramCopy&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path StateFile() const { return folder_ / "brambleby.dat"; }

  // Starts the copy, with `environment` (name and value) added to this process's, and waits until
  // its main window shows; false if it never does.
  bool Start(const std::vector<std::pair<std::string, std::string>>& environment = {});
  pid_t Pid() const { return pid_; }
  // The main window's caption.
  std::string Caption() const;
  // Asks the main window to close, as its title bar's close button does.
  void RequestClose() const;
  // Presses and releases `keysym` in the main window, which gets the keyboard focus first.
  void PressKey(unsigned keysym) const;
  void Signal(int signal) const;
  // Waits for the process to end; its exit code, or nothing if it went on running or was killed.
  std::optional<int> WaitForExit();
  // What the process wrote to stderr.
  std::string ErrorOutput() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
};
