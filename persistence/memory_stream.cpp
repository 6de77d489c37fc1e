/*
 * Keeps the bytes in a string with one position for reads and writes; a position past the end
 * changes nothing until a write of at least one byte closes the gap.
 */
#include "persistence/memory_stream.h"

#include <algorithm>
#include <cstring>

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  std::int64_t size = static_cast<std::int64_t>(bytes_.size());
  // With 10 bytes and the position at 12, the -2 that are left become 0; a negative count becomes
  // 0 too.
  std::int64_t n = std::clamp<std::int64_t>(size - position_, 0, std::max<std::int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::size_t at = static_cast<std::size_t>(position_);
  if (at > bytes_.size()) bytes_.resize(at);  // the gap before the write reads as zeros
  // Overwrites what lies there and appends the rest, so that growing never fills the new room
  // with zeros first.
  std::size_t n = static_cast<std::size_t>(count);
  // Writing 5 bytes at position 8 of 10 replaces the last 2 and appends 3, which makes 13.
  bytes_.replace(at, std::min(n, bytes_.size() - at), static_cast<const char*>(buffer), n);
  position_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == TSeekOrigin::Beginning ? 0
                      : origin == TSeekOrigin::Current ? position_
                                                       : static_cast<std::int64_t>(bytes_.size());
  position_ = std::max<std::int64_t>(base + offset, 0);
  return position_;
}

void TMemoryStream::Reserve(std::int64_t count) {
  // Counted from the position, not from the end, as the next write starts there.
  if (count > 0) bytes_.reserve(static_cast<std::size_t>(position_ + count));
}

void TMemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
}
