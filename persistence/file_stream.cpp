#include "persistence/file_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"

namespace {

[[noreturn]] void Fail(const std::string& path, TFileMode mode, int error) {
  if (mode == TFileMode::OpenRead) throw OpenFileError(path, error);
  throw CreateFileError(path, error);
}

// Opens the file and takes the lock the mode asks for; -1 with errno set on failure.
int Open(const std::string& path, TFileMode mode) {
  bool reading = mode == TFileMode::OpenRead;
  int fd = reading ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                   : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0)
    error = errno;
  else if (S_ISDIR(info.st_mode))
    error = EISDIR;
  else if (::flock(fd, (reading ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
    error = errno;
  // Emptied only once the lock is held, so a reader in another copy never sees a half file.
  else if (!reading && ::ftruncate(fd, 0) != 0)
    error = errno;
  if (error == 0) return fd;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

TFileStream::TFileStream(const std::string& path, TFileMode mode) : fd_(Open(path, mode)) {
  if (fd_ < 0) Fail(path, mode, errno);
}

TFileStream::~TFileStream() {
  ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n =
        ::read(fd_, static_cast<char*>(buffer) + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done,
                        static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::Beginning ? SEEK_SET
               : origin == TSeekOrigin::Current ? SEEK_CUR
                                                : SEEK_END;
  off_t position = ::lseek(fd_, offset, whence);
  if (position < 0) throw EStreamError(SystemErrorText(errno));
  return position;
}
