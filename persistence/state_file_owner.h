#pragma once

#include <cstddef>
#include <string>

#include "persistence/file_handle.h"

// The running copy that writes a state file: the one that holds the lock on a file beside it,
// for as long as it runs. The lock file records the holder's process and host, so that another
// copy can say who has the file, also one on another machine that shares the folder. The system
// lets the lock go however the holder ends; the file it leaves after a kill is taken over.
class TStateFileOwner {
 public:
  // Takes the lock for the state file at `path`, which need not exist yet. Where no lock file can
  // be made beside it (its folder cannot be written), nobody can hold one and this copy owns the
  // file: its writes fail there as they would without the lock.
  explicit TStateFileOwner(const std::string& path);
  // Lets go of the lock, and removes its file.
  ~TStateFileOwner();
  TStateFileOwner(const TStateFileOwner&) = delete;
  TStateFileOwner& operator=(const TStateFileOwner&) = delete;

  // Whether this copy owns the file; otherwise another running copy does.
  bool Owns() const { return owns_; }
  // The other copy as "process <pid> on <host>", or empty when its lock file does not say.
  const std::string& Holder() const { return holder_; }

 private:
  bool Take();

  TFileHandle folder_;
  std::string name_;
  TFileHandle lock_;
  bool owns_ = true;
  std::string holder_;
};

// The name of the lock file of the state file named `stateFileName`: hidden beside it, and never
// longer than `longest`, the longest name its folder takes (cut as a backup's name is).
std::string OwnerLockName(const std::string& stateFileName, std::size_t longest);
