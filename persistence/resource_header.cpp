/*
 * Writes, completes and skips the header before a resource's data, in a 16-bit form or a 32-bit
 * one. BeginResourceHeader leaves the data size at zero and returns a note; once the data is
 * written, EndResourceHeader needs that note, with the stream at the data's end, to go back and
 * fill in the size. The stream must therefore be able to seek. SkipResourceHeader accepts either
 * form and leaves the stream at the first byte of data.
 */
#include "persistence/resource_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "components/little_endian.h"
#include "components/text_encoding.h"
#include "persistence/stream_errors.h"

namespace {

// The empty resource entry that starts a 32-bit resource file.
constexpr unsigned char EmptyEntry[32] = {0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
                                          0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
constexpr std::uint16_t ResourceType = 10;  // RCDATA
constexpr std::size_t MaxNameBytes = 64;
constexpr std::size_t MaxNameUnits = 63;

void Write(TStream& stream, const std::string& bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// Changes ASCII letters alone, so the bytes of a longer UTF-8 character stay whole and the length
// stays the same.
std::string UpperAscii(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

TResourceHeaderNote BeginResourceHeader(TStream& stream, std::string_view resourceName) {
  std::string name = UpperAscii(resourceName);
  std::string header;
  // An ASCII name has as many bytes as UTF-16 units and takes the 16-bit form; a letter such as é
  // has two bytes but one unit, which leads to the 32-bit form.
  if (name.size() <= InspectUtf8(name).utf16Length) {
    header += '\xFF';
    AppendLittleEndian<2>(header, ResourceType);
    header.append(name, 0, MaxNameBytes);
    header += '\0';
    AppendLittleEndian<2>(header, 0x1030);  // memory flags
    AppendLittleEndian<4>(header, 0);       // data size, fixed up at the end
    Write(stream, header);
    return {false, stream.Position()};
  }
  std::string units;
  AppendUtf16Le(units, name);
  units.resize(std::min(units.size(), 2 * MaxNameUnits));
  header.append(reinterpret_cast<const char*>(EmptyEntry), sizeof EmptyEntry);
  AppendLittleEndian<4>(header, 0);                                              // data size
  // The 30 are the bytes of this entry's fields without the name, both sizes and the name's end
  // included; a name of 3 units gives 36.
  AppendLittleEndian<4>(header, static_cast<std::uint32_t>(30 + units.size()));  // header size
  AppendLittleEndian<2>(header, 0xFFFF);
  AppendLittleEndian<2>(header, ResourceType);
  header += units;
  AppendLittleEndian<2>(header, 0);       // end of the name
  AppendLittleEndian<4>(header, 0);       // data version
  AppendLittleEndian<2>(header, 0);       // memory flags
  AppendLittleEndian<2>(header, 0x0409);  // language
  AppendLittleEndian<4>(header, 0);       // version
  AppendLittleEndian<4>(header, 0);       // characteristics
  std::int64_t entry = stream.Position() + static_cast<std::int64_t>(sizeof EmptyEntry);
  Write(stream, header);
  // Points at the header size, 4 bytes into the second entry, so that EndResourceHeader can read
  // it back.
  return {true, entry + 4};
}

// In either form the data size is the 4 bytes just before the note's position.
void EndResourceHeader(TStream& stream, const TResourceHeaderNote& note) {
  const std::int64_t end = stream.Position();
  const std::int64_t sizeField = note.position - 4;
  std::int64_t dataStart = note.position;
  if (note.thirtyTwoBit) {
    unsigned char headerSize[4];
    stream.SetPosition(note.position);
    stream.ReadBuffer(headerSize, sizeof headerSize);
    // The header size counts from the data size field: with that field at 32 and a header of 36,
    // the data starts at 68, and an end at 168 gives a size of 100.
    dataStart = sizeField + static_cast<std::int64_t>(LoadLittleEndian<4>(headerSize));
  }
  std::string size;
  AppendLittleEndian<4>(size, static_cast<std::uint32_t>(end - dataStart));
  stream.SetPosition(sizeField);
  Write(stream, size);
  stream.SetPosition(end);
}

bool MayBeginResource(std::string_view bytes) {
  constexpr unsigned char SixteenBitStart[] = {0xFF, 0x0A, 0x00};
  const auto matches = [bytes](const unsigned char* start, std::size_t size) {
    // Compares only as many bytes as there are, so a lone 0xFF passes, and so does empty input.
    return std::memcmp(bytes.data(), start, std::min(bytes.size(), size)) == 0;
  };
  return matches(SixteenBitStart, sizeof SixteenBitStart) || matches(EmptyEntry, sizeof EmptyEntry);
}

void SkipResourceHeader(TStream& stream) {
  std::int64_t start = stream.Position();
  // Zeroed and one longer than what is read, so a name always ends within it.
  std::array<unsigned char, 256> buffer{};
  std::int64_t read = stream.Read(buffer.data(), 255);
  if (read > 32 && std::memcmp(buffer.data(), EmptyEntry, sizeof EmptyEntry) == 0) {
    stream.SetPosition(start + 32);
    // Cleared so that a short second read leaves zeros, not bytes of the first read, in the fields
    // checked below.
    buffer.fill(0);
    stream.Read(buffer.data(), 255);
    constexpr unsigned char TypeField[] = {0xFF, 0xFF, 0x0A, 0x00};
    if (std::memcmp(buffer.data() + 8, TypeField, sizeof TypeField) != 0)
      throw EInvalidImage(SInvalidImage);
    stream.SetPosition(start + 32 + LoadLittleEndian<4>(buffer.data() + 4));
  } else if (buffer[0] == 0xFF && buffer[1] == 0x0A && buffer[2] == 0x00) {
    std::size_t nameLength = std::strlen(reinterpret_cast<const char*>(buffer.data() + 3));
    // The 3 are the marker and the type, the 7 the name's closing zero, the flags and the data
    // size; after the name "ABC" the data starts at start + 13.
    stream.SetPosition(start + 3 + static_cast<std::int64_t>(nameLength) + 7);
  } else {
    throw EInvalidImage(SInvalidImage);
  }
}
