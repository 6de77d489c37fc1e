#pragma once

#include <sys/types.h>

#include <string>

#include "persistence/file_handle.h"
#include "persistence/file_place.h"

// The lock that a write of the state file takes on the file it replaces, held until the new file
// is in place. A copy of the program that reads the file holds it shared and one that writes it
// holds it alone, so a write fails rather than change the file under another copy. The existing
// file must also be one this user may write: one marked read-only is kept as it is.
class TStateFileLock {
 public:
  // The file `place.name` in the folder held at `place`, `path` for messages. Fails with
  // EFCreateError naming the file: it may not be written, it is no regular file (a directory, a
  // FIFO, a device), or another copy has it open.
  TStateFileLock(const TFilePlace& place, const std::string& path);
  explicit TStateFileLock(const std::string& path) : TStateFileLock(OpenPlaceOf(path), path) {}

  // The permissions the replacement gets: those of the file it replaces, or those of a new file
  // when there is none yet.
  mode_t Mode() const { return mode_; }

 private:
  TFileHandle handle_;
  mode_t mode_ = 0;
};
