#include "persistence/regular_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "persistence/file_errors.h"

namespace {

// A link at the place of the file is not followed; O_NOFOLLOW reports it as ELOOP.
int OpenError(int folderFd, const std::string& name, int error) {
  struct stat info = {};
  if (error == ELOOP && ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    return NotRegularFile;
  }
  return error;
}

}  // namespace

TOpenedFile OpenRegularFile(int folderFd, const std::string& name, int flags) {
  TFileHandle handle(
      ::openat(folderFd, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!handle) return {{}, OpenError(folderFd, name, errno)};
  struct stat info = {};
  if (::fstat(handle.Get(), &info) != 0) return {{}, errno};
  if (S_ISDIR(info.st_mode)) return {{}, EISDIR};
  if (!S_ISREG(info.st_mode)) return {{}, NotRegularFile};
  // Reads and writes of a regular file never wait anyway; the flag only kept the open from it.
  ::fcntl(handle.Get(), F_SETFL, ::fcntl(handle.Get(), F_GETFL) & ~O_NONBLOCK);
  return {std::move(handle), 0};
}
