#include "persistence/resource_header.h"

#include <array>
#include <cstring>
#include <string>

#include "persistence/stream_errors.h"
#include "persistence/text_encoding.h"

namespace {

// The empty resource entry that starts a 32-bit resource file.
constexpr unsigned char EmptyEntry[32] = {0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
                                          0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
constexpr std::uint16_t ResourceType = 10;  // RCDATA
constexpr std::size_t MaxNameBytes = 64;
constexpr std::size_t MaxNameUnits = 63;

void Put(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
}

std::uint32_t Get32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Write(TStream& stream, const std::string& bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::string UpperAscii(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

std::int64_t BeginResourceHeader(TStream& stream, std::string_view resourceName) {
  std::string name = UpperAscii(resourceName);
  std::string header;
  if (name.size() <= InspectUtf8(name).utf16Length) {
    header += '\xFF';
    Put(header, ResourceType, 2);
    header.append(name, 0, MaxNameBytes);
    header += '\0';
    Put(header, 0x1030, 2);  // memory flags
    Put(header, 0, 4);       // data size, fixed up at the end
    Write(stream, header);
    return stream.Position();
  }
  std::string units;
  AppendUtf16Le(units, name);
  units.resize(std::min(units.size(), 2 * MaxNameUnits));
  header.append(reinterpret_cast<const char*>(EmptyEntry), sizeof EmptyEntry);
  Put(header, 0, 4);                                              // data size
  Put(header, static_cast<std::uint32_t>(30 + units.size()), 4);  // header size
  Put(header, 0xFFFF, 2);
  Put(header, ResourceType, 2);
  header += units;
  Put(header, 0, 2);       // end of the name
  Put(header, 0, 4);       // data version
  Put(header, 0, 2);       // memory flags
  Put(header, 0x0409, 2);  // language
  Put(header, 0, 4);       // version
  Put(header, 0, 4);       // characteristics
  std::int64_t entry = stream.Position() + static_cast<std::int64_t>(sizeof EmptyEntry);
  Write(stream, header);
  return -(entry + 4);
}

void EndResourceHeader(TStream& stream, std::int64_t note) {
  std::int64_t end = stream.Position();
  std::string size;
  if (note > 0) {
    Put(size, static_cast<std::uint32_t>(end - note), 4);
    stream.SetPosition(note - 4);
    Write(stream, size);
    stream.SetPosition(end);
    return;
  }
  std::int64_t headerSizeAt = -note;
  unsigned char field[4];
  stream.SetPosition(headerSizeAt);
  stream.ReadBuffer(field, sizeof field);
  std::int64_t headerSize = Get32(field);
  std::int64_t entry = headerSizeAt - 4;
  Put(size, static_cast<std::uint32_t>(end - entry - headerSize), 4);
  stream.SetPosition(entry);
  Write(stream, size);
  stream.SetPosition(end);
}

void SkipResourceHeader(TStream& stream) {
  std::int64_t start = stream.Position();
  // Zeroed and one longer than what is read, so a name always ends within it.
  std::array<unsigned char, 256> buffer{};
  std::int64_t read = stream.Read(buffer.data(), 255);
  if (read > 32 && std::memcmp(buffer.data(), EmptyEntry, sizeof EmptyEntry) == 0) {
    stream.SetPosition(start + 32);
    buffer.fill(0);
    stream.Read(buffer.data(), 255);
    constexpr unsigned char TypeField[] = {0xFF, 0xFF, 0x0A, 0x00};
    if (std::memcmp(buffer.data() + 8, TypeField, sizeof TypeField) != 0)
      throw EInvalidImage(SInvalidImage);
    stream.SetPosition(start + 32 + Get32(buffer.data() + 4));
  } else if (buffer[0] == 0xFF && buffer[1] == 0x0A && buffer[2] == 0x00) {
    std::size_t nameLength = std::strlen(reinterpret_cast<const char*>(buffer.data() + 3));
    stream.SetPosition(start + 3 + static_cast<std::int64_t>(nameLength) + 7);
  } else {
    throw EInvalidImage(SInvalidImage);
  }
}
