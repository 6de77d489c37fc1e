/*
 * Turns each write into a read of the original from its current position and compares the two,
 * until the first difference makes every later write return 0.
 */
#include "persistence/matching_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;

}  // namespace

TMatchingStream::TMatchingStream(TStream& original) : original_(original), chunk_(ChunkSize) {}

std::int64_t TMatchingStream::Read(void* buffer, std::int64_t count) {
  return original_.Read(buffer, count);
}

std::int64_t TMatchingStream::Write(const void* buffer, std::int64_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (matched_ && done < count) {
    const auto size = std::min<std::int64_t>(count - done, std::ssize(chunk_));
    // A chunk that differs or comes short counts for nothing: with a difference at byte 70000 of a
    // 100000-byte write, the result is 65536.
    matched_ = original_.Read(chunk_.data(), size) == size &&
               std::memcmp(chunk_.data(), bytes + done, static_cast<std::size_t>(size)) == 0;
    if (matched_) done += size;
  }
  return done;
}

std::int64_t TMatchingStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  return original_.Seek(offset, origin);
}
