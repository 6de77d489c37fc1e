#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The encodings that text takes: UTF-8 in the program, UTF-16 where the stream stores it or the
// editor counts its length in code units, Windows-1252 for the stream's ANSI text.

struct TUtf8Facts {
  std::size_t utf16Length;  // code units
  bool ascii;
  bool valid;
};
// Facts about UTF-8 text, from one pass over it.
TUtf8Facts InspectUtf8(std::string_view text);
bool IsAscii(std::string_view text);

// Each ill-formed byte becomes U+FFFD, so that what a stream delivers is always valid UTF-8.
void AppendRepairedUtf8(std::string& out, std::string_view text);
std::string RepairUtf8(std::string_view text);
// Appends UTF-8 text as UTF-16LE (an ill-formed byte as U+FFFD) and tells what it found.
TUtf8Facts AppendUtf16Le(std::string& out, std::string_view text);
// Appends UTF-16LE bytes (an even count) as UTF-8; an unpaired surrogate becomes U+FFFD.
void AppendUtf8FromUtf16Le(std::string& out, std::string_view bytes);
// Appends Windows-1252 bytes as UTF-8; the five bytes the code page leaves out are the C1
// controls.
void AppendUtf8FromWindows1252(std::string& out, std::string_view bytes);

// Of well-formed UTF-8, as a text buffer holds it: the characters that take two UTF-16 code units
// (those beyond the basic plane), and the length in bytes of the longest start that takes at most
// `room` code units, never cut inside a character.
std::size_t CharactersBeyondBasicPlane(std::string_view text);
std::size_t Utf16FittingLength(std::string_view text, std::size_t room);
