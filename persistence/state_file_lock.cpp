#include "persistence/state_file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "persistence/file_errors.h"
#include "persistence/file_place.h"
#include "persistence/regular_file.h"

namespace {

// The mode a newly created file gets: read and write for all, less the process's umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TStateFileLock::TStateFileLock(const std::string& path) : mode_(NewFileMode()) {
  TFilePlace place = OpenPlaceOf(path);
  if (place.error != 0) throw CreateFileError(path, place.error);
  TOpenedFile file = OpenRegularFile(place.folder.Get(), place.name, O_RDWR);
  if (file.error == ENOENT) return;
  if (file.error != 0) throw CreateFileError(path, file.error);
  if (::flock(file.handle.Get(), LOCK_EX | LOCK_NB) != 0) throw CreateFileError(path, errno);
  struct stat info {};
  if (::fstat(file.handle.Get(), &info) == 0) mode_ = info.st_mode & 07777;
  handle_ = std::move(file.handle);
}
