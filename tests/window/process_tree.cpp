/*
 * Answers questions about running processes by asking for the process information again on each
 * call.
 */
#include "tests/window/process_tree.h"

#include <unistd.h>

#include <algorithm>

#include "preview/process_table.h"

std::vector<pid_t> DescendantProcesses(pid_t ancestor, const std::string& name) {
  return DescendantsNamed(ReadProcessTable(), ancestor, name);
}

std::vector<pid_t> PageProcesses(pid_t program) {
  return DescendantProcesses(program, WebProcessCommand);
}

std::vector<pid_t> PageProcesses() {
  return PageProcesses(getpid());
}

bool IsRunning(pid_t pid) {
  const auto info = ReadProcessInfo(pid);
  // Z is a zombie and X a dead process; a pid without information counts as ended too.
  return info && info->state != 'Z' && info->state != 'X';
}

bool AllEnded(const std::vector<pid_t>& processes) {
  // True for an empty list, so check first that processes were found.
  return std::none_of(processes.begin(), processes.end(), IsRunning);
}

long ProcessorTime(const std::vector<pid_t>& processes) {
  long total = 0;
  for (pid_t pid : processes) {
    if (const auto info = ReadProcessInfo(pid)) total += info->processorTime;
  }
  return total;
}
