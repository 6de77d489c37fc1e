#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "persistence/stream.h"

// Writes to another stream on a thread of its own, a chunk at a time, so that the bytes of a large
// write are made on one thread while the other hands them on: the two take about as long as the
// slower of them instead of both. At most a few chunks wait, however slow the other stream is.
// A write that the other stream cuts short makes the writes after it stop short too. A read or a
// seek waits for every chunk to be written first, and then goes to the other stream.
class TWriteBehindStream : public TStream {
 public:
  explicit TWriteBehindStream(TStream& target);
  // Drops what Finish has not waited for, once the chunk being written is done.
  ~TWriteBehindStream() override;
  TWriteBehindStream(const TWriteBehindStream&) = delete;
  TWriteBehindStream& operator=(const TWriteBehindStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

  // Hands on what is left and waits until it is written; EWriteError when any write stopped short.
  void Finish();

 private:
  void HandOn();
  // Waits until every chunk handed on has been written; false when a write stopped short.
  bool Drain();
  void WriteChunks();

  TStream& target_;
  // Where the target stands once every byte given so far is written.
  std::int64_t position_;
  std::string chunk_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  bool writing_ = false;
  bool failed_ = false;
  bool ending_ = false;
  std::thread writer_;
};
