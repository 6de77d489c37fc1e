#pragma once

#include <cstdint>

enum class TSeekOrigin { Beginning, Current, End };

// A seekable byte stream.
class TStream {
 public:
  virtual ~TStream() = default;

  // Read and write as many bytes as they can (up to `count`) and return how many.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Returns the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  // A hint that about `count` more bytes are coming at the position, so that a stream that grows
  // in memory can make room once instead of step by step. Others ignore it.
  virtual void Reserve(std::int64_t /*count*/) {}

  std::int64_t Position() { return Seek(0, TSeekOrigin::Current); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::Beginning); }
  std::int64_t Size();

  // All or nothing: EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
};
