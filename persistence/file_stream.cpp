#include "persistence/file_stream.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"
#include "persistence/regular_file.h"

namespace {

TFileHandle OpenForReading(const std::string& path) {
  TOpenedFile file = OpenRegularFile(AT_FDCWD, path, O_RDONLY);
  if (file.error != 0) throw OpenFileError(path, file.error);
  if (::flock(file.handle.Get(), LOCK_SH | LOCK_NB) != 0) throw OpenFileError(path, errno);
  return std::move(file.handle);
}

}  // namespace

TFileStream::TFileStream(const std::string& path) : handle_(OpenForReading(path)) {}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(handle_.Get(), static_cast<char*>(buffer) + done,
                       static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(handle_.Get(), static_cast<const char*>(buffer) + done,
                        static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::Beginning ? SEEK_SET
               : origin == TSeekOrigin::Current ? SEEK_CUR
                                                : SEEK_END;
  off_t position = ::lseek(handle_.Get(), offset, whence);
  if (position < 0) throw EStreamError(SystemErrorText(errno));
  return position;
}
