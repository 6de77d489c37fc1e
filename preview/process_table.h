#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// What the system shows of a running process in /proc/<pid>/stat.
struct TProcessInfo {
  // As the kernel keeps it, cut at 15 characters.
  std::string command;
  char state = '?';
  pid_t parent = 0;
  // When it started, in clock ticks after the system's start: with the pid, it names one process
  // for good, where a pid alone may be taken again once its process has ended.
  unsigned long long startTime = 0;
  // The processor time it has used so far, user and system, in clock ticks.
  long processorTime = 0;
};

std::optional<TProcessInfo> ReadProcessInfo(pid_t pid);

// Every process the system shows now.
std::map<pid_t, TProcessInfo> ReadProcessTable();

// The processes of `table` below `ancestor` (its children, theirs, and so on) whose command is
// `name` and that still run (ended but not yet reaped is not running).
std::vector<pid_t> DescendantsNamed(const std::map<pid_t, TProcessInfo>& table, pid_t ancestor,
                                    const std::string& name);

// The command of the engine's web processes, which hold the pages, as the kernel keeps it.
inline constexpr char WebProcessCommand[] = "WebKitWebProces";
