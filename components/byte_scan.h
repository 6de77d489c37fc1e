#pragma once

#include <cstddef>
#include <string_view>

// Scans over bytes that the stream code runs for every line: 16 bytes at a time where the machine
// has SSE2, one at a time elsewhere.

// The length of the leading run of ASCII bytes.
std::size_t AsciiPrefix(std::string_view text);

struct TLineScan {
  std::size_t length;  // up to the first CR LF, or the whole text when it holds none
  bool ascii;          // those bytes are all ASCII
};
// The text's first line, found in the same pass as the test for ASCII.
TLineScan ScanLine(std::string_view text);
