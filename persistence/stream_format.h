#pragma once

#include <cstdint>
#include <string_view>

// The four bytes that start a component stream.
inline constexpr std::string_view StreamSignature = "TPF0";

// The tag byte in front of every value of a component stream.
enum class TValueTag : std::uint8_t {
  Null = 0x00,  // also the end of a list
  List = 0x01,
  Int8 = 0x02,
  Int16 = 0x03,
  Int32 = 0x04,
  Extended = 0x05,
  String = 0x06,  // Windows-1252, 1-byte count
  Ident = 0x07,
  False = 0x08,
  True = 0x09,
  Binary = 0x0A,
  Set = 0x0B,
  LString = 0x0C,  // Windows-1252, 4-byte count
  Nil = 0x0D,
  Collection = 0x0E,
  Single = 0x0F,
  Currency = 0x10,
  Date = 0x11,
  WString = 0x12,  // UTF-16LE, count of code units
  Int64 = 0x13,
  Utf8String = 0x14,
  Double = 0x15,
};
