#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/type_info.h"
#include "persistence/stream.h"
#include "persistence/stream_format.h"

// The tag WriteInteger gives `value`: the shortest that holds it.
TValueTag IntegerTag(std::int32_t value);
// The tag WriteString gives well-formed UTF-8 `text` of `utf16Length` code units: UTF-16 when
// that is no longer than UTF-8, Windows-1252 (with a 1-byte count up to 255 bytes) when that is
// the same bytes as UTF-8 (ASCII), else UTF-8.
TValueTag StringTag(std::string_view text, bool ascii, std::size_t utf16Length);

// Writes the values of a component stream, buffered; Flush hands the rest to the stream. It
// mirrors TValueReader: what one writes, the other reads.
class TValueWriter {
 public:
  explicit TValueWriter(TStream& stream);

  void WriteSignature() { WriteBytes(StreamSignature); }
  // A name string: a length byte and at most 255 bytes of UTF-8, a longer name cut before the
  // character that would not fit whole.
  void WriteName(std::string_view name);
  void WriteListBegin() { WriteTag(TValueTag::List); }
  // Also ends a record's properties and its children.
  void WriteListEnd() { WriteTag(TValueTag::Null); }

  // The shortest of the 8-, 16- and 32-bit integer tags.
  void WriteInteger(std::int32_t value);
  // "False", "True", "Null" and "nil" as their own tags, any other as an identifier.
  void WriteIdent(std::string_view ident);
  void WriteBoolean(bool value) { WriteTag(value ? TValueTag::True : TValueTag::False); }
  // The identifiers of the set bits, in ascending order.
  void WriteSet(std::uint32_t bits, const TTypeInfo& elementType);
  // In the form StringTag gives it; ill-formed UTF-8 is repaired first.
  void WriteString(std::string_view text);
  // The same for text known to be ASCII, or not.
  void WriteString(std::string_view text, bool ascii);

  void Flush();

 private:
  void WriteBytes(std::string_view bytes);
  void WriteByte(std::uint8_t byte) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = static_cast<char>(byte);
  }
  void WriteTag(TValueTag tag) { WriteByte(static_cast<std::uint8_t>(tag)); }
  template <std::size_t Size>
  void WriteLittleEndian(std::uint64_t value);
  void WriteCount(std::size_t count);

  TStream& stream_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string scratch_;
};
