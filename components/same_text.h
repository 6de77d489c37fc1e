#pragma once

#include <string_view>

// Names, identifiers and paths in component streams are compared without regard to the case of
// ASCII letters; other characters must match exactly, so the comparison never depends on a locale.
bool SameText(std::string_view a, std::string_view b);
