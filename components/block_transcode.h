#pragma once

#include <cstddef>

// The common cases of the stream's text conversions, 16 bytes at a time where the machine has
// SSE2: runs of ASCII, and runs of characters of three UTF-8 bytes (Chinese, Japanese, Korean),
// which take one UTF-16 unit each. Each converts the longest start that it takes whole and leaves
// the rest, from the first byte it does not take, to the character-by-character code; without
// SSE2 it takes nothing.

// UTF-8 at `from` (up to `end`) to UTF-16LE at `to`; returns where it stopped, `to` moved on.
const unsigned char* Utf16LeFromUtf8Blocks(const unsigned char* from, const unsigned char* end,
                                           char*& to);
// `count` UTF-16LE units at `units` to UTF-8 at `to`; returns how many it took, `to` moved on.
std::size_t Utf8FromUtf16LeBlocks(const unsigned char* units, std::size_t count, char*& to);
