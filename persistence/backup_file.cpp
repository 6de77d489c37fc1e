#include "persistence/backup_file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"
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
bool LinkAside(const TFilePlace& original, const std::string& backupName) {
  const int folder = original.folder.Get();
  // A name taken by another file is tried again with the next; this many only on a broken system.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = NewTemporaryName();
    if (::linkat(folder, original.name.c_str(), folder, name.c_str(), 0) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool renamed = ::renameat(folder, name.c_str(), folder, backupName.c_str()) == 0;
    // Where the backup already was this very file, the rename leaves both names.
    ::unlinkat(folder, name.c_str(), 0);
    return renamed;
  }
  return false;
}

void CopyAside(TFileStream& original, const struct stat& info, int folderFd,
               const std::string& originalPath, const std::string& backupName,
               const std::string& backupPath) {
  ReplaceFile(folderFd, backupName, backupPath, CopyMode(info), [&](TStream& copy) {
    char buffer[65536];
    while (std::int64_t count = original.Read(buffer, sizeof buffer))
      copy.WriteBuffer(buffer, count);
    if (original.LastError() != 0) throw OpenFileError(originalPath, original.LastError());
  });
}

void MoveAside(const TFilePlace& original, const std::string& backupName,
               const std::string& backupPath) {
  const int folder = original.folder.Get();
  if (::renameat(folder, original.name.c_str(), folder, backupName.c_str()) != 0)
    throw CreateFileError(backupPath, errno);
}

}  // namespace

void BackUpFile(const TFilePlace& from, const std::string& original, const std::string& backupName,
                const std::string& backup) {
  if (from.error != 0) throw OpenFileError(original, from.error);
  TOpenedFile file = OpenRegularFile(from.folder.Get(), from.name, O_RDONLY);
  if (file.error == NotRegularFile || file.error == EISDIR || file.error == ENOENT) return;
  if (file.error == EACCES) return MoveAside(from, backupName, backup);
  if (file.error != 0) throw OpenFileError(original, file.error);
  // Held shared meanwhile: no copy writes the original, and none takes the link for a stray.
  if (!LockFile(file.handle.Get(), LOCK_SH)) throw OpenFileError(original, errno);
  struct stat info = {};
  if (::fstat(file.handle.Get(), &info) != 0) throw OpenFileError(original, errno);
  // Another copy's write has put its own file in the original's place: nothing is left to keep.
  if (!NameStillOpen(from.folder.Get(), from.name, file.handle.Get())) return;
  if (LinkAside(from, backupName)) return;
  TFileStream stream(std::move(file.handle));
  CopyAside(stream, info, from.folder.Get(), original, backupName, backup);
}
