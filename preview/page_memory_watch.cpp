#include "preview/page_memory_watch.h"

#include <glibmm/main.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "preview/process_table.h"

namespace {

constexpr unsigned LargestPageMemory = 2048;

// A runaway script takes gigabytes within seconds; a measurement is cheap.
constexpr unsigned IntervalMilliseconds = 500;

std::string ProcessFile(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The memory that the process holds of its own, in memory and swapped out, in kilobytes: what
// its page takes, without the libraries it shares with others. Nothing for a process that is no
// longer a page process.
std::optional<unsigned long> OwnKilobytes(pid_t pid) {
  std::istringstream status(ProcessFile(pid, "status"));
  std::string line;
  if (!std::getline(status, line) || line != std::string("Name:\t") + WebProcessCommand)
    return std::nullopt;
  unsigned long total = 0;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    unsigned long kilobytes = 0;
    if (fields >> name >> kilobytes && (name == "RssAnon:" || name == "VmSwap:"))
      total += kilobytes;
  }
  return total;
}

}  // namespace

unsigned PageMemoryLimit() {
  const double megabytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                           static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  return std::min(LargestPageMemory, static_cast<unsigned>(megabytes / 2));
}

TPageMemoryWatch::TPageMemoryWatch(unsigned limit, std::function<void(pid_t process)> overLimit)
    : limit_(limit), overLimit_(std::move(overLimit)) {
  timer_ = Glib::signal_timeout().connect(
      [this] {
        Measure();
        return true;
      },
      IntervalMilliseconds);
}

TPageMemoryWatch::~TPageMemoryWatch() {
  timer_.disconnect();
}

void TPageMemoryWatch::Measure() {
  if (stale_) {
    pages_ = DescendantsNamed(ReadProcessTable(), ::getpid(), WebProcessCommand);
    stale_ = false;
  }
  for (pid_t page : pages_) {
    const auto kilobytes = OwnKilobytes(page);
    if (!kilobytes) stale_ = true;
    if (kilobytes && *kilobytes / 1024 > limit_) overLimit_(page);
  }
}
