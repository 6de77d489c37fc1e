/*
 * Turns values into tagged bytes and gathers them in a fixed buffer, which goes to the stream when
 * the next bytes would not fit. The public writers settle on a tag first, then send tag, count and
 * payload through WriteByte and WriteBytes; both share buffer_ and used_, so bytes reach the
 * stream in call order. Nothing is flushed on destruction, so a caller must end with Flush.
 */
#include "persistence/value_writer.h"

#include <cstring>
#include <limits>

#include "components/little_endian.h"
#include "components/same_text.h"
#include "components/text_encoding.h"
#include "persistence/stream_errors.h"

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

constexpr std::size_t MaxNameLength = 255;

// The longest start of `name` that fits a name string and ends between two characters: a name
// cut inside a character would read back as another name, and one the reader may refuse.
std::string_view FittingName(std::string_view name) {
  if (name.size() <= MaxNameLength) return name;
  // name[length] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut
  // lies inside a character and moves back. With a two-byte character starting at 254, the name is
  // cut to 254 bytes.
  std::size_t length = MaxNameLength;
  while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  return name.substr(0, length);
}

}  // namespace

TValueTag IntegerTag(std::int32_t value) {
  if (value >= -128 && value <= 127) return TValueTag::Int8;
  if (value >= -32768 && value <= 32767) return TValueTag::Int16;
  return TValueTag::Int32;
}

TValueTag StringTag(std::string_view text, bool ascii, std::size_t utf16Length) {
  // Every character but ASCII takes one byte in Windows-1252 and more in UTF-8, so only ASCII text
  // is the same in both; it is twice as long in UTF-16 unless it is empty.
  if (!text.empty() && ascii) return text.size() <= 255 ? TValueTag::String : TValueTag::LString;
  // Empty text compares 0 with 0 and becomes WString. "é" is 2 bytes against 2, so WString too;
  // "éa" is 3 against 4, so Utf8String.
  return text.size() >= 2 * utf16Length ? TValueTag::WString : TValueTag::Utf8String;
}

TValueWriter::TValueWriter(TStream& stream) : stream_(stream), buffer_(BufferSize) {}

void TValueWriter::WriteBytes(std::string_view bytes) {
  if (bytes.size() > buffer_.size() - used_) Flush();
  // Bytes that would fill the whole buffer bypass it; anything buffered before them has just been
  // flushed, so the order holds.
  if (bytes.size() >= buffer_.size()) {
    stream_.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return;
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void TValueWriter::Flush() {
  stream_.WriteBuffer(buffer_.data(), static_cast<std::int64_t>(used_));
  used_ = 0;
}

template <std::size_t Size>
void TValueWriter::WriteLittleEndian(std::uint64_t value) {
  char bytes[Size];
  StoreLittleEndian<Size>(bytes, value);
  WriteBytes({bytes, Size});
}

void TValueWriter::WriteCount(std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max()) throw EWriteError(SWriteError);
  WriteLittleEndian<4>(count);
}

void TValueWriter::WriteName(std::string_view name) {
  name = FittingName(name);
  WriteByte(static_cast<std::uint8_t>(name.size()));
  WriteBytes(name);
}

void TValueWriter::WriteInteger(std::int32_t value) {
  const TValueTag tag = IntegerTag(value);
  WriteTag(tag);
  // The unsigned casts keep the low bits, so -2 goes out as the byte 0xFE; 128 no longer fits Int8
  // and takes two bytes, 0x80 0x00.
  if (tag == TValueTag::Int8)
    WriteLittleEndian<1>(static_cast<std::uint8_t>(value));
  else if (tag == TValueTag::Int16)
    WriteLittleEndian<2>(static_cast<std::uint16_t>(value));
  else
    WriteLittleEndian<4>(static_cast<std::uint32_t>(value));
}

void TValueWriter::WriteIdent(std::string_view ident) {
  if (SameText(ident, "False")) {
    WriteTag(TValueTag::False);
  } else if (SameText(ident, "True")) {
    WriteTag(TValueTag::True);
  } else if (SameText(ident, "Null")) {
    WriteTag(TValueTag::Null);
  } else if (SameText(ident, "nil")) {
    WriteTag(TValueTag::Nil);
  } else {
    WriteTag(TValueTag::Ident);
    WriteName(ident);
  }
}

void TValueWriter::WriteSet(std::uint32_t bits, const TTypeInfo& elementType) {
  const std::span<const std::string_view> names = elementType.identifiers;
  WriteTag(TValueTag::Set);
  for (std::size_t i = 0; i < names.size() && i < 32; ++i)
    if (bits & (std::uint32_t{1} << i)) WriteName(names[i]);
  // An empty name, a lone zero length byte, ends the set.
  WriteName("");
}

void TValueWriter::WriteString(std::string_view text) {
  WriteString(text, IsAscii(text));
}

void TValueWriter::WriteString(std::string_view text, bool ascii) {
  if (!text.empty() && ascii) {
    const TValueTag tag = StringTag(text, true, text.size());
    WriteTag(tag);
    if (tag == TValueTag::String)
      WriteByte(static_cast<std::uint8_t>(text.size()));
    else
      WriteCount(text.size());
    WriteBytes(text);
    return;
  }
  scratch_.clear();
  TUtf8Facts facts = AppendUtf16Le(scratch_, text);
  if (!facts.valid) {
    // Starts over with the repaired text, since its length and tag may differ; no tag has been
    // written yet, so nothing needs undoing.
    WriteString(RepairUtf8(text));
    return;
  }
  const TValueTag tag = StringTag(text, false, facts.utf16Length);
  WriteTag(tag);
  if (tag == TValueTag::WString) {
    // Counted in UTF-16 units, half the number of bytes in scratch_.
    WriteCount(facts.utf16Length);
    WriteBytes(scratch_);
  } else {
    WriteCount(text.size());
    WriteBytes(text);
  }
}
