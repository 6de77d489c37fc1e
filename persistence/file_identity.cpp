#include "persistence/file_identity.h"

#include <sys/stat.h>

bool TFileIdentity::operator==(const TFileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

namespace {

bool Earlier(const timespec& time, const timespec& other) {
  return time.tv_sec < other.tv_sec ||
         (time.tv_sec == other.tv_sec && time.tv_nsec < other.tv_nsec);
}

// The status change is stamped with the same clock, in the file system's own steps: a change
// stamped later than the last write came once that write's tick was over, and so does every write
// after it.
TFileIdentity IdentityIn(const struct stat& status) {
  return TFileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                       Earlier(status.st_mtim, status.st_ctim)};
}

}  // namespace

std::optional<TFileIdentity> FileIdentityAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return IdentityIn(status);
}

std::optional<TFileIdentity> FileIdentityOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return IdentityIn(status);
}
