#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Every number of more than one byte in a component stream and a resource header is stored
// little-endian: its lowest byte first.

// Stores the low `Size` bytes of `value` at `to`; returns the byte after them.
template <std::size_t Size>
char* StoreLittleEndian(char* to, std::uint64_t value) {
  for (std::size_t i = 0; i < Size; ++i) to[i] = static_cast<char>(value >> (8 * i));
  return to + Size;
}

template <std::size_t Size>
void AppendLittleEndian(std::string& out, std::uint64_t value) {
  char bytes[Size];
  out.append(bytes, StoreLittleEndian<Size>(bytes, value));
}

// The number held in the `Size` bytes at `from`.
template <std::size_t Size>
std::uint64_t LoadLittleEndian(const unsigned char* from) {
  std::uint64_t value = 0;
  for (std::size_t i = Size; i-- > 0;) value = (value << 8) | from[i];
  return value;
}
