#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/stream.h"

// Writes the header of a resource of that name with an open data size, and returns the note
// from which EndResourceHeader finds the size field again: for the 16-bit form the position after
// the header, for the 32-bit form (names with a character outside ASCII) minus the position of
// the entry's header-size field.
std::int64_t BeginResourceHeader(TStream& stream, std::string_view resourceName);
// Writes the number of bytes since the header into its size field and returns to where it was.
void EndResourceHeader(TStream& stream, std::int64_t note);
// Checks and skips a resource header of either form; EInvalidImage "Invalid stream format" when
// the data starts with neither.
void SkipResourceHeader(TStream& stream);
