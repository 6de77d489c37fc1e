#pragma once

#include <functional>
#include <string>

#include "persistence/regular_file.h"

// Opens the existing regular file `name` as OpenRegularFile does and takes the lock `lock`
// (LOCK_SH to read, LOCK_EX to write) on it. Another copy of the program holds a lock only for
// the moment of a write, so a lock that is held is tried for once more after a short while, on
// the file opened anew: that write may have put a new file in its place. The error is
// EWOULDBLOCK when the lock is still held then.
TOpenedFile OpenLockedFile(int folderFd, const std::string& name, int flags, int lock);

// Takes `lock` on the open file `fd`, waiting once for a held lock as OpenLockedFile does; false,
// with errno set (EWOULDBLOCK when the lock is still held then). Another copy's write may have put
// a new file in the place of this one meanwhile.
bool LockFile(int fd, int lock);

// While it lives, a held lock is waited for with `wait` instead of the short while: a test's
// other copy then lets go at the moment the lock is waited for, not at a time of its own.
class TLockWaitInstead {
 public:
  explicit TLockWaitInstead(std::function<void()> wait);
  ~TLockWaitInstead();
  TLockWaitInstead(const TLockWaitInstead&) = delete;
  TLockWaitInstead& operator=(const TLockWaitInstead&) = delete;

 private:
  std::function<void()> replaced_;
};
