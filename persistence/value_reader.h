#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/stream.h"
#include "persistence/value_tag.h"

// Reads the values of a component stream, buffered, and never past the end of the stream's data:
// every count is checked against the bytes that remain before anything is allocated for it.
// Running out fails with EReadError "Stream read error"; a value of a kind the caller does not
// accept with EReadError "Invalid property value". On destruction the stream is left just after
// the last byte consumed.
class TValueReader {
 public:
  explicit TValueReader(TStream& stream);
  ~TValueReader();
  TValueReader(const TValueReader&) = delete;
  TValueReader& operator=(const TValueReader&) = delete;

  std::uint8_t PeekByte();
  std::uint8_t ReadByte();
  TValueTag PeekTag() { return static_cast<TValueTag>(PeekByte()); }
  TValueTag ReadTag() { return static_cast<TValueTag>(ReadByte()); }
  std::string ReadBytes(std::uint64_t count);
  // True (and consumed) when the next byte ends a list.
  bool EndOfList();

  // A name string, as valid UTF-8.
  std::string ReadName();
  std::int32_t ReadInteger();
  // Tags 0x06, 0x0C, 0x12 and 0x14.
  std::string ReadString();
  // The same, appended to `out`; on failure `out` is left as it was. True when what it appended
  // holds a CR or LF.
  bool ReadString(std::string& out);
  // An identifier, or one of the tags that stand for "False", "True", "Null" and "nil".
  std::string ReadIdent();
  // Expects the start of a list; anything else is skipped first, then refused.
  void ReadListBegin();
  // Expects the end of a list; anything else is skipped first, then refused.
  void ReadListEnd();

  // Skips one value with all it holds (lists and collections to any depth).
  void SkipValue();

 private:
  std::uint64_t Remaining() const { return end_ - Position(); }
  std::uint64_t Position() const { return bufferStart_ + bufferPos_; }
  void Fill();
  void Read(void* out, std::uint64_t count);
  // The next `count` bytes, in place in the buffer when they lie there whole; valid until the next
  // read.
  std::string_view ReadView(std::uint64_t count);
  void Skip(std::uint64_t count);
  std::uint64_t ReadLE(int size);
  // A 4-byte count of units of `unitSize` bytes, checked against what remains.
  std::uint64_t ReadCount(int unitSize);
  std::int64_t ReadIntegerPayload(TValueTag tag);
  // Skips the payload of a value that holds no other values; false for a list or collection.
  bool SkipFlat(TValueTag tag);

  TStream& stream_;
  std::uint64_t end_;
  std::uint64_t bufferStart_;
  std::vector<char> buffer_;
  std::size_t bufferPos_ = 0;
  std::size_t bufferLen_ = 0;
  std::string scratch_;  // a view's bytes when they straddle the end of the buffer
};
