/*
 * Bytes given to Write gather in chunk_; HandOn moves each full chunk to the waiting_ queue, and
 * the thread running WriteChunks takes them from there to the target in order. The mutex guards
 * the queue and the three flags, and one condition variable serves both directions. chunk_ and
 * position_ are used without the lock, so calls must come from one thread at a time.
 */
#include "persistence/write_behind_stream.h"

#include <algorithm>
#include <utility>

#include "persistence/stream_errors.h"

namespace {

constexpr std::size_t ChunkSize = 1 << 20;
constexpr std::size_t MostWaiting = 4;

}  // namespace

// writer_ is declared last, so the mutex, queue and flags exist before its thread starts.
TWriteBehindStream::TWriteBehindStream(TStream& target)
    : target_(target), position_(target.Position()), writer_([this] { WriteChunks(); }) {
  chunk_.reserve(ChunkSize);
}

TWriteBehindStream::~TWriteBehindStream() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  writer_.join();
}

void TWriteBehindStream::WriteChunks() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return !waiting_.empty() || ending_; });
    if (waiting_.empty()) return;
    std::string chunk = std::move(waiting_.front());
    waiting_.pop_front();
    // Set before the lock is released, so that Drain does not take an empty queue for finished
    // work while this chunk is still being written.
    writing_ = true;
    changed_.notify_all();
    lock.unlock();
    const auto size = static_cast<std::int64_t>(chunk.size());
    const bool written = target_.Write(chunk.data(), size) == size;
    lock.lock();
    writing_ = false;
    failed_ = !written;
    // After a failure the rest is dropped: the writing has failed as a whole.
    if (failed_) waiting_.clear();
    changed_.notify_all();
  }
}

void TWriteBehindStream::HandOn() {
  if (chunk_.empty()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < MostWaiting || failed_; });
  if (!failed_) waiting_.push_back(std::exchange(chunk_, {}));
  chunk_.clear();
  chunk_.reserve(ChunkSize);
  changed_.notify_all();
}

bool TWriteBehindStream::Drain() {
  HandOn();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (waiting_.empty() && !writing_) || failed_; });
  return !failed_;
}

std::int64_t TWriteBehindStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  {
    const std::lock_guard lock(mutex_);
    if (failed_) return 0;
  }
  const char* bytes = static_cast<const char*>(buffer);
  for (std::int64_t done = 0; done < count;) {
    // chunk_ is never full here, as a full one is handed on at once, so each pass takes at least
    // one byte.
    const auto size = std::min(static_cast<std::size_t>(count - done), ChunkSize - chunk_.size());
    chunk_.append(bytes + done, size);
    done += static_cast<std::int64_t>(size);
    if (chunk_.size() == ChunkSize) HandOn();
  }
  position_ += count;
  return count;
}

std::int64_t TWriteBehindStream::Read(void* buffer, std::int64_t count) {
  // After Drain the writer thread holds no chunk, so the target can be used here without the lock.
  if (!Drain()) return 0;
  const std::int64_t read = target_.Read(buffer, count);
  position_ += read;
  return read;
}

std::int64_t TWriteBehindStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (offset == 0 && origin == TSeekOrigin::Current) return position_;
  if (!Drain()) throw EWriteError(SWriteError);
  position_ = target_.Seek(offset, origin);
  return position_;
}

void TWriteBehindStream::Finish() {
  if (!Drain()) throw EWriteError(SWriteError);
}
