#include "persistence/backup_file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"
#include "persistence/file_place.h"
#include "persistence/file_stream.h"
#include "persistence/locked_file.h"
#include "persistence/regular_file.h"
#include "persistence/replacement_file.h"
#include "persistence/temporary_file.h"

namespace {

// A copy belongs to this user and this user's group: the original's group bits would open it to
// another group than the original's.
mode_t CopyMode(const struct stat& original) {
  mode_t mode = original.st_mode & 0777;
  return original.st_gid == ::getegid() ? mode : mode & ~mode_t{0070};
}

// Links the original under a temporary name beside the backup, then renames that over it, so
// the older backup stays until the new one is there. False when the file system has no link for
// it (another file system, no hard links, a file of another user's).
bool LinkAside(const TFilePlace& original, const TFilePlace& backup) {
  const int from = original.folder.Get();
  const int to = backup.folder.Get();
  // A name taken by another file is tried again with the next; this many only on a broken system.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = NewTemporaryName();
    if (::linkat(from, original.name.c_str(), to, name.c_str(), 0) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool renamed = ::renameat(to, name.c_str(), to, backup.name.c_str()) == 0;
    // Where the backup already was this very file, the rename leaves both names.
    ::unlinkat(to, name.c_str(), 0);
    return renamed;
  }
  return false;
}

void CopyAside(TFileStream& original, const struct stat& info, const std::string& originalPath,
               const std::string& backup) {
  ReplaceFile(backup, CopyMode(info), [&](TStream& copy) {
    char buffer[65536];
    while (std::int64_t count = original.Read(buffer, sizeof buffer))
      copy.WriteBuffer(buffer, count);
    if (original.LastError() != 0) throw OpenFileError(originalPath, original.LastError());
  });
}

void MoveAside(const TFilePlace& original, const TFilePlace& backup, const std::string& path) {
  if (::renameat(original.folder.Get(), original.name.c_str(), backup.folder.Get(),
                 backup.name.c_str()) != 0) {
    throw CreateFileError(path, errno);
  }
}

}  // namespace

void BackUpFile(const std::string& original, const std::string& backup) {
  const TFilePlace from = OpenPlaceOf(original);
  const TFilePlace to = OpenPlaceOf(backup);
  if (from.error != 0) throw OpenFileError(original, from.error);
  if (to.error != 0) throw CreateFileError(backup, to.error);
  TOpenedFile file = OpenRegularFile(from.folder.Get(), from.name, O_RDONLY);
  if (file.error == NotRegularFile || file.error == EISDIR || file.error == ENOENT) return;
  if (file.error == EACCES) return MoveAside(from, to, backup);
  if (file.error != 0) throw OpenFileError(original, file.error);
  // Held shared meanwhile: no copy writes the original, and none takes the link for a stray.
  if (!LockFile(file.handle.Get(), LOCK_SH)) throw OpenFileError(original, errno);
  struct stat info = {};
  if (::fstat(file.handle.Get(), &info) != 0) throw OpenFileError(original, errno);
  // Another copy's write has put its own file in the original's place: nothing is left to keep.
  if (!NameStillOpen(from.folder.Get(), from.name, file.handle.Get())) return;
  if (LinkAside(from, to)) return;
  TFileStream stream(std::move(file.handle));
  CopyAside(stream, info, original, backup);
}
