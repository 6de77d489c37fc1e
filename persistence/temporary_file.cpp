#include "persistence/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>
#include <string_view>

#include "persistence/file_place.h"

namespace {

// Hidden, and named for the program, so that nothing but its own files is ever taken for one.
constexpr std::string_view Prefix = ".brambleby-";
constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLength = 6;
// Name clashes and clashes with a cleaning copy are retried; this many only on a broken system.
constexpr int Attempts = 100;

bool IsTemporaryName(std::string_view name) {
  return name.size() == Prefix.size() + RandomLength && name.starts_with(Prefix) &&
         name.find_first_not_of(Letters, Prefix.size()) == std::string_view::npos;
}

// Removes one stray if it is this user's, a regular file and held by no running write; the lock
// taken here keeps a write from taking the file meanwhile.
void RemoveIfStray(int folderFd, const std::string& name) {
  TFileHandle file(
      ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info = {};
  if (!file || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 ||
      !NameStillOpen(folderFd, name, file.Get())) {
    return;
  }
  ::unlinkat(folderFd, name.c_str(), 0);
}

}  // namespace

std::string NewTemporaryName() {
  // One a thread: a write may run beside the window's own thread.
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
  std::string name(Prefix);
  for (std::size_t i = 0; i < RandomLength; ++i) name += Letters[letter(random)];
  return name;
}

TTemporaryFile CreateTemporaryFile(int folderFd) {
  int error = EEXIST;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    std::string name = NewTemporaryName();
    TFileHandle file(
        ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
      error = errno;
      if (error == EEXIST) continue;
      break;
    }
    // A cleaning copy may have found the new file before the lock; it then removes it, and the
    // next name is tried.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 && NameStillOpen(folderFd, name, file.Get()))
      return {std::move(file), std::move(name), 0};
  }
  return {{}, {}, error};
}

void RemoveStrayTemporaryFiles(int folderFd) {
  // A folder that cannot be listed keeps its strays; the write itself does not need the list.
  int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* folder = ::fdopendir(listFd);
  if (!folder) {
    ::close(listFd);
    return;
  }
  while (const dirent* entry = ::readdir(folder))
    if (IsTemporaryName(entry->d_name)) RemoveIfStray(folderFd, entry->d_name);
  ::closedir(folder);
}
