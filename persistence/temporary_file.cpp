#include "persistence/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

#include "persistence/file_place.h"
#include "persistence/name_hash.h"
#include "persistence/resource_header.h"

namespace {

// Hidden, named for the program and for what it holds, and closed by a check code of the random
// part: no name a user gives a file fits by chance. Earlier versions named theirs the program's
// name and six letters, which a user's own file may be named too; those are left alone.
constexpr std::string_view Prefix = ".brambleby~writing-";
constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLength = 10;
constexpr std::size_t CheckLength = 4;
// Name clashes and clashes with a cleaning copy are retried; this many only on a broken system.
constexpr int Attempts = 100;
// Enough of a file's start to tell the start of a state file from anything else.
constexpr std::size_t ContentCheckLength = 32;

// A hash of the random part, spelled in the same letters.
std::string CheckCode(std::string_view random) {
  std::uint32_t hash = NameHash(random);
  constexpr auto Base = static_cast<std::uint32_t>(Letters.size());
  std::string code;
  for (std::size_t i = 0; i < CheckLength; ++i, hash /= Base) code += Letters[hash % Base];
  return code;
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != Prefix.size() + RandomLength + CheckLength || !name.starts_with(Prefix) ||
      name.find_first_not_of(Letters, Prefix.size()) != std::string_view::npos) {
    return false;
  }
  return name.substr(Prefix.size() + RandomLength) ==
         CheckCode(name.substr(Prefix.size(), RandomLength));
}

// What a write leaves in a temporary file: nothing yet, or the start of a state file. A backup's
// copy of a damaged file may hold anything else and stays; a user's file is never taken for one.
bool HoldsAWritesContent(int fd) {
  char start[ContentCheckLength];
  const ssize_t read = ::pread(fd, start, sizeof start, 0);
  return read >= 0 && MayBeginResource({start, static_cast<std::size_t>(read)});
}

// Removes one stray if it is this user's, a regular file, held by no running write and holds what
// a write leaves; the lock taken here keeps a write from taking the file meanwhile.
void RemoveIfStray(int folderFd, const std::string& name) {
  TFileHandle file(
      ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info = {};
  if (!file || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 ||
      !NameStillOpen(folderFd, name, file.Get()) || !HoldsAWritesContent(file.Get())) {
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
  return name + CheckCode(std::string_view(name).substr(Prefix.size()));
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
    // next name is tried. Where the file system has no locks, every try would leave a file that
    // no sweep removes: the first is removed here, and its cause told.
    const bool locked = ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0;
    if (locked && NameStillOpen(folderFd, name, file.Get()))
      return {std::move(file), std::move(name), 0};
    if (!locked && errno != EWOULDBLOCK) {
      error = errno;
      ::unlinkat(folderFd, name.c_str(), 0);
      break;
    }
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
