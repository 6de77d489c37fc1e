#include "persistence/state_file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "persistence/file_errors.h"
#include "persistence/locked_file.h"

namespace {

// The process's umask, read where the system shows it: setting it to learn it would change it for
// a moment under the other threads, GTK's and WebKit's, which create files too. Where it cannot be
// read, a new file is its user's alone.
mode_t ProcessUmask() {
  std::ifstream status("/proc/self/status");
  constexpr std::string_view Field = "Umask:";
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(Field))
      return static_cast<mode_t>(std::strtoul(line.c_str() + Field.size(), nullptr, 8));
  return 077;
}

// The mode a newly created file gets: read and write for all, less the process's umask.
mode_t NewFileMode() {
  return 0666 & ~ProcessUmask();
}

}  // namespace

TStateFileLock::TStateFileLock(const TFilePlace& place, const std::string& path) {
  if (place.error != 0) throw CreateFileError(path, place.error);
  TOpenedFile file = OpenLockedFile(place.folder.Get(), place.name, O_RDWR, LOCK_EX);
  if (file.error == ENOENT) {
    mode_ = NewFileMode();
    return;
  }
  if (file.error != 0) throw CreateFileError(path, file.error);
  struct stat info = {};
  mode_ = ::fstat(file.handle.Get(), &info) == 0 ? info.st_mode & 07777 : NewFileMode();
  handle_ = std::move(file.handle);
}
