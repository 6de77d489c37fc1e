#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/stream.h"

// A stream over bytes in memory; writing past the end grows it.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view bytes) : bytes_(bytes) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // A position before the start becomes the start; one past the end is allowed (a write there
  // fills the gap with zeros).
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void Reserve(std::int64_t count) override;

  const std::string& Bytes() const { return bytes_; }
  void Clear();

 private:
  std::string bytes_;
  std::int64_t position_ = 0;
};
