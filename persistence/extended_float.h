#pragma once

#include <array>

// The 80-bit extended-precision float of component streams (sign, 15-bit exponent, 64-bit
// significand with its integer bit), little-endian.
using TExtended = std::array<unsigned char, 10>;

// Exact wherever a double holds the value; otherwise rounded to nearest, infinite beyond the
// double's range.
double ExtendedToDouble(const TExtended& bytes);
// Always exact.
TExtended DoubleToExtended(double value);
