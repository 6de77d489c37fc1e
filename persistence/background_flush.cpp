#include "persistence/background_flush.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

TBackgroundFlush::~TBackgroundFlush() {
  Stop();
}

void TBackgroundFlush::Written() {
  {
    const std::lock_guard lock(mutex_);
    if (ending_) return;
    flushAsked_ = true;
    if (!flusher_.joinable()) {
      try {
        flusher_ = std::thread([this] { Flush(); });
      } catch (const std::system_error&) {
        // No thread to be had: the flush at the end does it all.
        return;
      }
    }
  }
  asked_.notify_one();
}

int TBackgroundFlush::Error() {
  const std::lock_guard lock(mutex_);
  return error_;
}

int TBackgroundFlush::Finish() {
  Stop();
  return Error();
}

void TBackgroundFlush::Flush() {
  std::unique_lock lock(mutex_);
  while (true) {
    asked_.wait(lock, [this] { return flushAsked_ || ending_; });
    // What is still asked for at the end is left to the flush that ends the writing.
    if (ending_) return;
    flushAsked_ = false;
    lock.unlock();
    // The data and what reading it needs; the times are left to the flush at the end.
    const int error = ::fdatasync(fd_) == 0 ? 0 : errno;
    lock.lock();
    // Only the first failure tells: the system may report a failed flush once only, and the
    // next one then succeeds without having written what was lost.
    if (error_ == 0) error_ = error;
  }
}

void TBackgroundFlush::Stop() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  asked_.notify_one();
  if (flusher_.joinable()) flusher_.join();
}
