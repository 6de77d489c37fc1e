/*
 * Decodes the tagged values of a component stream through a read-ahead buffer. The typed reads
 * take a tag and then its payload; bytes reach the buffer only through Fill, after a check against
 * the end measured at construction. A value stored in another form than the writer's tag functions
 * choose is still accepted, but sets writtenOtherwise_. While a reader lives, the stream itself
 * may stand ahead of what was consumed; the destructor moves it back to the reader's position.
 */
#include "persistence/value_reader.h"

#include <algorithm>
#include <cstring>

#include "components/byte_scan.h"
#include "components/little_endian.h"
#include "components/text_encoding.h"
#include "persistence/stream_errors.h"
#include "persistence/value_writer.h"

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

bool IsIntegerTag(TValueTag tag) {
  return tag == TValueTag::Int8 || tag == TValueTag::Int16 || tag == TValueTag::Int32;
}

}  // namespace

TValueReader::TValueReader(TStream& stream) : stream_(stream), buffer_(BufferSize) {
  bufferStart_ = static_cast<std::uint64_t>(stream_.Position());
  std::int64_t size = stream_.Size();
  // For a stream that stands past its end, end_ becomes the position, so that the subtraction in
  // Fill gives 0 rather than wrapping to a huge unsigned count.
  end_ = std::max<std::uint64_t>(static_cast<std::uint64_t>(size), bufferStart_);
}

TValueReader::~TValueReader() {
  try {
    stream_.SetPosition(static_cast<std::int64_t>(Position()));
  } catch (...) {
    // The stream's position after a failed seek is the stream's own business.
  }
}

// Call only with the buffer used up: bufferStart_ moves on by all of bufferLen_, so bytes not yet
// taken would be lost. The buffer is marked empty before the read, which keeps the position right
// if the read throws.
void TValueReader::Fill() {
  bufferStart_ += bufferLen_;
  bufferPos_ = 0;
  bufferLen_ = 0;
  std::uint64_t want = std::min<std::uint64_t>(BufferSize, end_ - bufferStart_);
  if (want == 0) return;
  std::int64_t got = stream_.Read(buffer_.data(), static_cast<std::int64_t>(want));
  // A short read is fine, as callers loop or need one byte. No bytes at all means that the stream
  // ended before its measured size.
  if (got <= 0) throw EReadError(SReadError);
  bufferLen_ = static_cast<std::size_t>(got);
}

void TValueReader::Read(void* out, std::uint64_t count) {
  // Checked for the whole count first, so that a request past the end consumes nothing.
  if (count > Remaining()) throw EReadError(SReadError);
  char* to = static_cast<char*>(out);
  while (count > 0) {
    if (bufferPos_ == bufferLen_) Fill();
    std::size_t n = std::min<std::uint64_t>(count, bufferLen_ - bufferPos_);
    std::memcpy(to, buffer_.data() + bufferPos_, n);
    bufferPos_ += n;
    to += n;
    count -= n;
  }
}

std::uint8_t TValueReader::PeekByte() {
  if (bufferPos_ == bufferLen_) {
    if (Remaining() == 0) throw EReadError(SReadError);
    Fill();
  }
  return static_cast<std::uint8_t>(buffer_[bufferPos_]);
}

std::uint8_t TValueReader::ReadByte() {
  std::uint8_t byte = PeekByte();
  ++bufferPos_;
  return byte;
}

// The view points into buffer_ or, when the bytes are not all buffered, into scratch_. A later
// read may overwrite either, so use or copy it first. The check against Remaining comes before the
// resize, so a false count cannot ask for more memory than the stream has bytes.
std::string_view TValueReader::ReadView(std::uint64_t count) {
  if (count > Remaining()) throw EReadError(SReadError);
  if (count <= bufferLen_ - bufferPos_) {
    std::string_view view(buffer_.data() + bufferPos_, count);
    bufferPos_ += count;
    return view;
  }
  scratch_.resize(count);
  Read(scratch_.data(), count);
  return scratch_;
}

// Consumes the byte only when it is the zero that ends a list; otherwise it stays for the next
// read as a tag or a name's length.
bool TValueReader::EndOfList() {
  if (PeekByte() != 0) return false;
  ++bufferPos_;
  return true;
}

template <std::size_t Size>
std::uint64_t TValueReader::ReadLittleEndian() {
  unsigned char bytes[Size];
  Read(bytes, Size);
  return LoadLittleEndian<Size>(bytes);
}

std::uint64_t TValueReader::ReadCount(int unitSize) {
  std::uint64_t count = ReadLittleEndian<4>();
  // The product is taken in 64 bits, where a 4-byte count times a small unit size cannot overflow.
  if (count * static_cast<std::uint64_t>(unitSize) > Remaining()) throw EReadError(SReadError);
  return count;
}

void TValueReader::ReadSignature() {
  if (ReadView(StreamSignature.size()) != StreamSignature) throw EReadError(SInvalidImage);
}

// The length is one byte, so a name has at most 255 stored bytes. A zero length gives the empty
// name that ends a set.
std::string TValueReader::ReadName() {
  std::string name;
  const std::string_view stored = ReadView(ReadByte());
  AppendRepairedUtf8(name, stored);
  // A repair makes each ill-formed byte three.
  if (name.size() != stored.size()) writtenOtherwise_ = true;
  return name;
}

// The casts through the signed type of the stored width extend the sign: the Int8 byte 0xFE gives
// -2, not 254.
std::int64_t TValueReader::ReadIntegerPayload(TValueTag tag) {
  switch (tag) {
    case TValueTag::Int8:
      return static_cast<std::int8_t>(ReadLittleEndian<1>());
    case TValueTag::Int16:
      return static_cast<std::int16_t>(ReadLittleEndian<2>());
    case TValueTag::Int32:
      return static_cast<std::int32_t>(ReadLittleEndian<4>());
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

std::int32_t TValueReader::ReadInteger() {
  TValueTag tag = ReadTag();
  if (!IsIntegerTag(tag)) throw EReadError(SInvalidPropertyValue);
  const auto value = static_cast<std::int32_t>(ReadIntegerPayload(tag));
  // The value is good, but the writer would give it another tag.
  if (tag != IntegerTag(value)) writtenOtherwise_ = true;
  return value;
}

std::string TValueReader::ReadString() {
  std::string text;
  ReadString(text);
  return text;
}

void TValueReader::ReadString(std::string& out) {
  // Each count is checked before anything is appended, so a failure leaves `out` alone.
  const std::size_t start = out.size();
  // The text is appended to `out`, so the checks below look only at the part from `start` on.
  const TValueTag tag = ReadTag();
  switch (tag) {
    case TValueTag::String:
    case TValueTag::LString: {
      const std::string_view stored =
          ReadView(tag == TValueTag::String ? ReadByte() : ReadCount(1));
      AppendUtf8FromWindows1252(out, stored);
      // Every character but ASCII takes more bytes in UTF-8, and is stored as UTF-8 or UTF-16.
      const std::string_view text = std::string_view(out).substr(start);
      const bool ascii = text.size() == stored.size();
      // The length 0 for text outside ASCII is never used: NoteForm settles that case before it
      // asks StringTag.
      NoteForm(tag, text, ascii, ascii ? text.size() : 0);
      break;
    }
    case TValueTag::WString: {
      const std::string_view stored = ReadView(ReadCount(2) * 2);
      AppendUtf8FromUtf16Le(out, stored);
      // Encoding the result again and comparing it with the stored bytes shows whether anything
      // was replaced; a U+FFFD that was stored as such compares equal.
      recoded_.clear();
      const TUtf8Facts facts = AppendUtf16Le(recoded_, std::string_view(out).substr(start));
      // An unpaired surrogate was taken in as U+FFFD.
      if (recoded_ != stored) writtenOtherwise_ = true;
      NoteForm(tag, std::string_view(out).substr(start), facts.ascii, facts.utf16Length);
      break;
    }
    case TValueTag::Utf8String: {
      const std::string_view stored = ReadView(ReadCount(1));
      AppendRepairedUtf8(out, stored);
      const std::string_view text = std::string_view(out).substr(start);
      if (text.size() != stored.size()) writtenOtherwise_ = true;
      const TUtf8Facts facts = InspectUtf8(text);
      NoteForm(tag, text, facts.ascii, facts.utf16Length);
      break;
    }
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

void TValueReader::NoteForm(TValueTag tag, std::string_view text, bool ascii,
                            std::size_t utf16Length) {
  // Text outside ASCII never goes back to Windows-1252.
  const bool ansi = tag == TValueTag::String || tag == TValueTag::LString;
  if ((ansi && !ascii) || StringTag(text, ascii, utf16Length) != tag) writtenOtherwise_ = true;
}

// Some identifiers have a tag of their own and no payload; their names are supplied here, so
// callers get text either way.
std::string TValueReader::ReadIdent() {
  switch (ReadTag()) {
    case TValueTag::Ident:
      return ReadName();
    case TValueTag::False:
      return "False";
    case TValueTag::True:
      return "True";
    case TValueTag::Null:
      return "Null";
    case TValueTag::Nil:
      return "nil";
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

bool TValueReader::ReadBoolean() {
  const TValueTag tag = ReadTag();
  if (tag != TValueTag::False && tag != TValueTag::True) throw EReadError(SInvalidPropertyValue);
  return tag == TValueTag::True;
}

std::uint32_t TValueReader::ReadSet(const TTypeInfo& elementType) {
  if (ReadTag() != TValueTag::Set) throw EReadError(SInvalidPropertyValue);
  std::uint32_t bits = 0;
  bool unknown = false;
  for (std::string member = ReadName(); !member.empty(); member = ReadName()) {
    const auto ordinal = elementType.OrdinalOf(member);
    if (!ordinal)
      unknown = true;
    else if (*ordinal < 32)
      bits |= std::uint32_t{1} << *ordinal;
  }
  // Thrown only after the empty name was read, so that the reader stands behind the whole set and
  // a caller can go on with the next value.
  if (unknown) throw EReadError(SInvalidPropertyValue);
  return bits;
}

void TValueReader::ReadListBegin() {
  if (PeekTag() == TValueTag::List) {
    ReadByte();
    return;
  }
  // The unexpected value is passed over whole before the throw, which leaves the reader at the
  // value after it.
  SkipValue();
  throw EReadError(SInvalidPropertyValue);
}

void TValueReader::ReadListEnd() {
  if (EndOfList()) return;
  SkipValue();
  throw EReadError(SInvalidPropertyValue);
}

// Skips the payload of a value whose tag was already read. For a list or collection it returns
// false with nothing consumed, and SkipValue walks the contents.
bool TValueReader::SkipFlat(TValueTag tag) {
  std::uint64_t size = 0;
  switch (tag) {
    case TValueTag::List:
    case TValueTag::Collection:
      return false;
    case TValueTag::Int8:
      size = 1;
      break;
    case TValueTag::Int16:
      size = 2;
      break;
    case TValueTag::Int32:
    case TValueTag::Single:
      size = 4;
      break;
    case TValueTag::Extended:
      size = 10;
      break;
    case TValueTag::Currency:
    case TValueTag::Date:
    case TValueTag::Int64:
    case TValueTag::Double:
      size = 8;
      break;
    case TValueTag::String:
    case TValueTag::Ident:
      size = ReadByte();
      break;
    case TValueTag::Binary:
    case TValueTag::LString:
    case TValueTag::Utf8String:
      size = ReadCount(1);
      break;
    case TValueTag::WString:
      // The count is in code units of two bytes.
      size = ReadCount(2) * 2;
      break;
    // Names follow one another, each behind its length byte, up to a zero length.
    case TValueTag::Set:
      while (std::uint8_t length = ReadByte()) Skip(length);
      return true;
    default:  // no payload, or a tag that is skipped alone
      return true;
  }
  Skip(size);
  return true;
}

// Passes over the bytes without copying them out, refilling the buffer as often as needed.
void TValueReader::Skip(std::uint64_t count) {
  if (count > Remaining()) throw EReadError(SReadError);
  while (count > 0) {
    if (bufferPos_ == bufferLen_) Fill();
    std::size_t n = std::min<std::uint64_t>(count, bufferLen_ - bufferPos_);
    bufferPos_ += n;
    count -= n;
  }
}

// Reads one value with its tag and drops it. For 01 02 05 00, the List tag opens a level, the Int8
// 5 is skipped flat, and the zero closes the level and ends the loop.
void TValueReader::SkipValue() {
  // Nested lists and collections are walked with an explicit stack, so that no input can exhaust
  // the call stack; each level costs one byte of input and one byte here.
  enum class Level : std::uint8_t { List, Items, Item };
  std::vector<Level> open;
  auto skipOne = [&](TValueTag tag) {
    if (SkipFlat(tag)) return;
    open.push_back(tag == TValueTag::List ? Level::List : Level::Items);
  };
  skipOne(ReadTag());
  while (!open.empty()) {
    // A zero byte closes whichever level is innermost: it ends a list's values, a collection's
    // items or an item's properties.
    if (EndOfList()) {
      open.pop_back();
      continue;
    }
    switch (open.back()) {
      case Level::List:
        skipOne(ReadTag());
        break;
      case Level::Items:
        // An item may have an integer in front of its list start. For 0E 02 00 01 00 00, the
        // integer 0 is skipped, 01 opens the item, and the two zeros close the item and the
        // collection.
        if (IsIntegerTag(PeekTag())) SkipFlat(ReadTag());
        ReadByte();  // the item's list start
        open.push_back(Level::Item);
        break;
      case Level::Item:
        Skip(ReadByte());  // the property name
        skipOne(ReadTag());
        break;
    }
  }
}
