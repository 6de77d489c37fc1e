#pragma once

#include <cstdint>
#include <vector>

#include "persistence/stream.h"

// A stream that takes what is written to it as a comparison with the bytes that `original` holds
// at the same place, and changes nothing there: a write of other bytes, or of bytes past the
// original's end, stops short, so that a writer fails at the first difference instead of going on
// to the end. Reads and seeks go to the original, which a writer that reads back what it wrote
// then finds there as long as everything matched.
class TMatchingStream : public TStream {
 public:
  explicit TMatchingStream(TStream& original);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

  // Every byte written so far matched the original's.
  bool Matched() const { return matched_; }

 private:
  TStream& original_;
  std::vector<char> chunk_;
  bool matched_ = true;
};
