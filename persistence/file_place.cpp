/*
 * Splits a path into its opened folder and the name in it, and tells by device and inode whether a
 * name still leads to an open file.
 */
#include "persistence/file_place.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

TFilePlace OpenPlaceOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // An empty path or one ending in a slash names no file.
  if (name.empty()) return {{}, {}, EISDIR};
  TFileHandle handle(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!handle) return {{}, {}, errno};
  return {std::move(handle), std::move(name), 0};
}

bool NameStillOpen(int folderFd, const std::string& name, int fd) {
  struct stat named = {};
  struct stat opened = {};
  // A symbolic link now under the name is compared as itself, not as its target.
  return ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}
