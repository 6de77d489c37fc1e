#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/stream.h"

// Where BeginResourceHeader left the data size of its header open, for EndResourceHeader.
struct TResourceHeaderNote {
  // The form taken for a name with a character outside ASCII.
  bool thirtyTwoBit;
  // 16-bit form: where the data starts, just after the header. 32-bit form: where the entry's
  // header size lies, which tells where the data starts.
  std::int64_t position;
};

// Writes the header of a resource of that name with an open data size.
TResourceHeaderNote BeginResourceHeader(TStream& stream, std::string_view resourceName);
// Writes the number of bytes since the header into its size field and returns to where it was.
void EndResourceHeader(TStream& stream, const TResourceHeaderNote& note);
// True when `bytes`, a file's first bytes, may begin a resource that BeginResourceHeader wrote:
// they match the start of either form as far as they go (no bytes at all match too).
bool MayBeginResource(std::string_view bytes);
// Checks and skips a resource header of either form; EInvalidImage "Invalid stream format" when
// the data starts with neither.
void SkipResourceHeader(TStream& stream);
