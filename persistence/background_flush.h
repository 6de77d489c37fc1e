#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Flushes a file that is being written to the disk on a thread of its own while the writing goes
// on, so that the flush at the end waits only for what came last. A disk (or the host of a
// virtual one) that keeps what it is given in a cache of its own writes it out only when a flush
// asks, however early the system handed it the bytes: the flushes are what takes the time.
class TBackgroundFlush {
 public:
  // The file stays open for as long as this lives.
  explicit TBackgroundFlush(int fd) : fd_(fd) {}
  // Waits for a flush under way; none starts after it.
  ~TBackgroundFlush();
  TBackgroundFlush(const TBackgroundFlush&) = delete;
  TBackgroundFlush& operator=(const TBackgroundFlush&) = delete;

  // More has been written: a flush starts, or the one under way is followed by another. Called
  // where the file is written, it throws nothing.
  void Written();
  // The system's error code of the first flush that failed, or 0.
  int Error();
  // Waits for the flush under way; afterwards as Error.
  int Finish();

 private:
  void Flush();
  void Stop();

  int fd_;
  std::mutex mutex_;
  std::condition_variable asked_;
  bool flushAsked_ = false;
  bool ending_ = false;
  int error_ = 0;
  // Started at the first flush asked for: a small file is flushed once, at the end.
  std::thread flusher_;
};
