#include "persistence/state_file_owner.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "persistence/backup_name.h"
#include "persistence/file_place.h"

namespace {

constexpr std::string_view Suffix = ".lock";
// A lock file that another copy puts in place of the one this copy has just locked is tried for
// again; more turns than that mean something else is at work, and the file is left unlocked.
constexpr int Turns = 5;

// "<pid> <host>" as the holder wrote it, read back only as digits and a host's name may be.
std::string ReadHolder(int fd) {
  char buffer[128];
  const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return "";
  const std::string_view record(buffer, static_cast<std::size_t>(n));
  const auto space = record.find(' ');
  const auto end = record.find('\n');
  if (space == 0 || space == std::string_view::npos || end == std::string_view::npos ||
      end < space) {
    return "";
  }
  const std::string_view pid = record.substr(0, space);
  const std::string_view host = record.substr(space + 1, end - space - 1);
  constexpr std::string_view HostCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_";
  if (pid.find_first_not_of("0123456789") != std::string_view::npos || host.empty() ||
      host.find_first_not_of(HostCharacters) != std::string_view::npos) {
    return "";
  }
  return "process " + std::string(pid) + " on " + std::string(host);
}

void WriteHolder(int fd) {
  const std::string record = std::to_string(getpid()) + " " + g_get_host_name() + "\n";
  // Only what a second copy reads to name the holder: the lock holds without it.
  [[maybe_unused]] const bool recorded =
      ftruncate(fd, 0) == 0 && pwrite(fd, record.data(), record.size(), 0) > 0;
}

}  // namespace

std::string OwnerLockName(const std::string& stateFileName, std::size_t longest) {
  return SuffixedName("." + stateFileName, Suffix, longest);
}

TStateFileOwner::TStateFileOwner(const std::string& path) {
  TFilePlace place = OpenPlaceOf(path);
  if (place.error != 0) return;
  folder_ = std::move(place.folder);
  name_ = OwnerLockName(place.name, LongestNameIn(folder_.Get()));
  for (int turn = 0; turn < Turns && !Take(); ++turn) {
  }
}

TStateFileOwner::~TStateFileOwner() {
  if (owns_ && lock_ && NameStillOpen(folder_.Get(), name_, lock_.Get()))
    unlinkat(folder_.Get(), name_.c_str(), 0);
}

// True once it is settled who owns the file.
bool TStateFileOwner::Take() {
  const char* name = name_.c_str();
  TFileHandle lock(openat(folder_.Get(), name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  // Another user's lock file, which this user may not write: a lock needs only reading.
  if (!lock && errno == EACCES)
    lock = TFileHandle(openat(folder_.Get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!lock) return true;
  if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      owns_ = false;
      holder_ = ReadHolder(lock.Get());
    }
    return true;
  }
  // The holder before removed the file as this copy opened it, and another copy may have made a
  // new one since: the lock counts on the file that has the name.
  if (!NameStillOpen(folder_.Get(), name_, lock.Get())) return false;
  WriteHolder(lock.Get());
  lock_ = std::move(lock);
  return true;
}
