#include "persistence/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "persistence/file_errors.h"

namespace {

// The mode a newly created file gets: read and write for all, less the process's umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Another copy of the program may be writing the file at this moment: it is given a short while
// to finish before the write fails.
bool LockExclusive(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Opens an existing target for writing and locks it as a writer does, so that a directory of
// that name, a file that may not be written and a file that another copy has open all fail
// before anything is written. -1 when there is no target yet.
int LockTarget(const std::string& target) {
  int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return -1;
    throw CreateFileError(target, errno);
  }
  if (!LockExclusive(fd)) {
    int error = errno;
    ::close(fd);
    throw CreateFileError(target, error);
  }
  return fd;
}

void SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The rename has happened either way; this only makes it survive a power cut sooner.
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TReplacementFile::TReplacementFile(const std::string& target)
    : target_(target), targetFd_(LockTarget(target)) {
  std::vector<char> name(target.begin(), target.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    int error = errno;
    if (targetFd_ >= 0) ::close(targetFd_);
    throw CreateFileError(target, error);
  }
  path_ = name.data();
  struct stat old {};
  bool hasOld = targetFd_ >= 0 && ::fstat(targetFd_, &old) == 0;
  ::fchmod(fd_, hasOld ? (old.st_mode & 07777) : NewFileMode());
}

TReplacementFile::~TReplacementFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  if (targetFd_ >= 0) ::close(targetFd_);
}

void TReplacementFile::Commit() {
  if (::fsync(fd_) != 0) throw EWriteError(SWriteError);
  if (::rename(path_.c_str(), target_.c_str()) != 0) throw CreateFileError(target_, errno);
  ::close(fd_);
  fd_ = -1;
  SyncFolderOf(target_);
}
