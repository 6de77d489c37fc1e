#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

// What tells one state of a file from another without reading it: which file it is, its size and
// when it was last written. A file that another program writes or replaces has another identity,
// provided the identity is settled.
struct TFileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  // Whether any later write is bound to change `modified`: the file's status changed after its
  // last write, at a later tick of the clock. The kernel stamps a write with a coarse clock and
  // leaves the stamp alone within one tick, so a write in the tick of the one before keeps the
  // identity as it was: only the bytes can tell then.
  bool settled;

  // The same file in the same state, settled or not.
  bool operator==(const TFileIdentity& other) const;
};

// The identity of the file that `path` leads to; none when there is none.
std::optional<TFileIdentity> FileIdentityAt(const std::string& path);
// The identity of the open file `fd`, taken from the file itself, so that no other program's
// write to its path between the two can take its place; none when it cannot be told.
std::optional<TFileIdentity> FileIdentityOf(int fd);
