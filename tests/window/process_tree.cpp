#include "tests/window/process_tree.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

struct TProcessStat {
  std::string command;
  char state = '?';
  pid_t parent = 0;
  long processorTime = 0;
};

// /proc/<pid>/stat: "pid (command) state parent ..." with the user and system times as the 14th
// and 15th fields; the command may itself hold spaces and parentheses.
std::optional<TProcessStat> ReadStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  TProcessStat stat;
  stat.command = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  rest >> stat.state >> stat.parent;
  std::string skipped;
  for (int field = 5; field <= 13; ++field) rest >> skipped;
  long user = 0, system = 0;
  rest >> user >> system;
  stat.processorTime = user + system;
  return stat;
}

}  // namespace

std::vector<pid_t> DescendantProcesses(pid_t ancestor, const std::string& name) {
  std::map<pid_t, TProcessStat> processes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string file = entry.path().filename();
    if (file.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(file));
    if (auto stat = ReadStat(pid)) processes[pid] = *stat;
  }
  std::vector<pid_t> found;
  for (const auto& [pid, stat] : processes) {
    for (pid_t above = stat.parent; above > 1;) {
      if (above == ancestor) {
        if (stat.command == name && stat.state != 'Z' && stat.state != 'X') found.push_back(pid);
        break;
      }
      const auto parent = processes.find(above);
      above = parent == processes.end() ? 0 : parent->second.parent;
    }
  }
  return found;
}

std::vector<pid_t> PageProcesses(pid_t program) {
  return DescendantProcesses(program, "WebKitWebProces");
}

std::vector<pid_t> PageProcesses() {
  return PageProcesses(getpid());
}

bool IsRunning(pid_t pid) {
  const auto stat = ReadStat(pid);
  return stat && stat->state != 'Z' && stat->state != 'X';
}

long ProcessorTime(const std::vector<pid_t>& processes) {
  long total = 0;
  for (pid_t pid : processes) {
    if (const auto stat = ReadStat(pid)) total += stat->processorTime;
  }
  return total;
}
