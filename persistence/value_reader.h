#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/type_info.h"
#include "persistence/stream.h"
#include "persistence/stream_format.h"

// Reads the values of a component stream, buffered, and never past the end of the stream's data:
// every count is checked against the bytes that remain before anything is allocated for it.
// Running out fails with EReadError "Stream read error"; a value of a kind the caller does not
// accept with EReadError "Invalid property value". On destruction the stream is left just after
// the last byte consumed. It mirrors TValueWriter.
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

  // Fails with EReadError "Invalid stream format" unless the signature comes next.
  void ReadSignature();
  // A name string, as valid UTF-8.
  std::string ReadName();
  // Expects the start of a list; anything else is skipped first, then refused.
  void ReadListBegin();
  // True (and consumed) when the next byte ends a list, a record's properties or its children.
  bool EndOfList();
  // Expects the end of a list; anything else is skipped first, then refused.
  void ReadListEnd();

  std::int32_t ReadInteger();
  // Tags 0x06, 0x0C, 0x12 and 0x14.
  std::string ReadString();
  // The same, appended to `out`; on failure `out` is left as it was.
  void ReadString(std::string& out);
  // An identifier, or one of the tags that stand for "False", "True", "Null" and "nil".
  std::string ReadIdent();
  // The tag of "False" or "True" alone.
  bool ReadBoolean();
  // The bits of the members named, by their ordinals among the type's identifiers (those beyond
  // 31 dropped); a name not among them is refused once the rest of the set has been read.
  std::uint32_t ReadSet(const TTypeInfo& elementType);

  // Skips one value with all it holds (lists and collections to any depth).
  void SkipValue();

  // True once a name, integer or string has been read that TValueWriter writes in another form:
  // a wider integer or count than needed, another encoding, ill-formed text or an unpaired
  // surrogate, which the reader takes in as U+FFFD.
  bool WrittenOtherwise() const { return writtenOtherwise_; }

 private:
  std::uint64_t Remaining() const { return end_ - Position(); }
  std::uint64_t Position() const { return bufferStart_ + bufferPos_; }
  void Fill();
  void Read(void* out, std::uint64_t count);
  // The next `count` bytes, in place in the buffer when they lie there whole; valid until the next
  // read.
  std::string_view ReadView(std::uint64_t count);
  void Skip(std::uint64_t count);
  template <std::size_t Size>
  std::uint64_t ReadLittleEndian();
  // A 4-byte count of units of `unitSize` bytes, checked against what remains.
  std::uint64_t ReadCount(int unitSize);
  std::int64_t ReadIntegerPayload(TValueTag tag);
  // Skips the payload of a value that holds no other values; false for a list or collection.
  bool SkipFlat(TValueTag tag);
  // Notes whether `text`, read from a value of `tag`, is stored as the writer stores it.
  void NoteForm(TValueTag tag, std::string_view text, bool ascii, std::size_t utf16Length);

  TStream& stream_;
  std::uint64_t end_;
  std::uint64_t bufferStart_;
  std::vector<char> buffer_;
  std::size_t bufferPos_ = 0;
  std::size_t bufferLen_ = 0;
  std::string scratch_;  // a view's bytes when they straddle the end of the buffer
  std::string recoded_;  // UTF-16 text as the writer would store it
  bool writtenOtherwise_ = false;
};
