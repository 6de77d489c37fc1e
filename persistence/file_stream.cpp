#include "persistence/file_stream.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"
#include "persistence/locked_file.h"

namespace {

TFileHandle OpenForReading(const std::string& path) {
  TOpenedFile file = OpenLockedFile(AT_FDCWD, path, O_RDONLY, LOCK_SH);
  if (file.error != 0) throw OpenFileError(path, file.error);
  return std::move(file.handle);
}

}  // namespace

TFileStream::TFileStream(const std::string& path) : handle_(OpenForReading(path)) {}

// Moves `count` bytes by `transfer` (read or write) as far as the file goes: a call the system cuts
// short or breaks off for a signal is taken up again.
template <class TBytes, class TTransfer>
std::int64_t TFileStream::Transfer(TBytes* buffer, std::int64_t count, TTransfer transfer) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = transfer(handle_.Get(), buffer + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  return Transfer(static_cast<char*>(buffer), count, ::read);
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  return Transfer(static_cast<const char*>(buffer), count, ::write);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::Beginning ? SEEK_SET
               : origin == TSeekOrigin::Current ? SEEK_CUR
                                                : SEEK_END;
  off_t position = ::lseek(handle_.Get(), offset, whence);
  if (position < 0) throw EStreamError(SystemErrorText(errno));
  return position;
}
