/*
 * Tries for a file lock without blocking and, when it is held, tries just once more after calling
 * a wait function that the whole process shares and that TLockWaitInstead swaps while it lives.
 */
#include "persistence/locked_file.h"

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// Enough for another copy to write a large editor's file and flush it to disk.
constexpr std::chrono::milliseconds WaitForAnotherCopy{200};

std::function<void()>& Wait() {
  static std::function<void()> wait = [] { std::this_thread::sleep_for(WaitForAnotherCopy); };
  return wait;
}

TOpenedFile OpenAndLock(int folderFd, const std::string& name, int flags, int lock) {
  TOpenedFile file = OpenRegularFile(folderFd, name, flags);
  if (file.error == 0 && ::flock(file.handle.Get(), lock | LOCK_NB) != 0) {
    // Saved before the handle is dropped, as closing the file may change errno.
    file.error = errno;
    file.handle = TFileHandle();
  }
  return file;
}

}  // namespace

TOpenedFile OpenLockedFile(int folderFd, const std::string& name, int flags, int lock) {
  TOpenedFile file = OpenAndLock(folderFd, name, flags, lock);
  if (file.error != EWOULDBLOCK) return file;
  Wait()();
  return OpenAndLock(folderFd, name, flags, lock);
}

bool LockFile(int fd, int lock) {
  if (::flock(fd, lock | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  Wait()();
  return ::flock(fd, lock | LOCK_NB) == 0;
}

TLockWaitInstead::TLockWaitInstead(std::function<void()> wait)
    : replaced_(std::exchange(Wait(), std::move(wait))) {}

TLockWaitInstead::~TLockWaitInstead() {
  // Replacements that overlap must end in the reverse order of their making, or a wait already
  // given up would come back.
  Wait() = std::move(replaced_);
}
