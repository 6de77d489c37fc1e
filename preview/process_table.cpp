#include "preview/process_table.h"

#include <dirent.h>

#include <fstream>
#include <sstream>

std::optional<TProcessInfo> ReadProcessInfo(pid_t pid) {
  // "pid (command) state parent ..." with the user and system times as the 14th and 15th fields
  // and the start time as the 22nd; the command may itself hold spaces and parentheses.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 2 > line.size())
    return std::nullopt;
  TProcessInfo info;
  info.command = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  rest >> info.state >> info.parent;
  std::string skipped;
  for (int field = 5; field <= 13; ++field) rest >> skipped;
  long user = 0, system = 0;
  rest >> user >> system;
  info.processorTime = user + system;
  for (int field = 16; field <= 21; ++field) rest >> skipped;
  rest >> info.startTime;
  if (!rest) return std::nullopt;
  return info;
}

std::map<pid_t, TProcessInfo> ReadProcessTable() {
  std::map<pid_t, TProcessInfo> table;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = proc ? readdir(proc) : nullptr) {
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    if (auto info = ReadProcessInfo(pid)) table.emplace(pid, std::move(*info));
  }
  if (proc) closedir(proc);
  return table;
}

std::vector<pid_t> DescendantsNamed(const std::map<pid_t, TProcessInfo>& table, pid_t ancestor,
                                    const std::string& name) {
  std::vector<pid_t> found;
  for (const auto& [pid, info] : table) {
    if (info.command != name || info.state == 'Z' || info.state == 'X') continue;
    // A chain of parents is finite in a snapshot of a tree; the bound only guards against a
    // snapshot read while processes came and went.
    pid_t above = info.parent;
    for (std::size_t steps = 0; above > 1 && above != ancestor && steps < table.size(); ++steps) {
      const auto parent = table.find(above);
      above = parent == table.end() ? 0 : parent->second.parent;
    }
    if (above == ancestor) found.push_back(pid);
  }
  return found;
}
