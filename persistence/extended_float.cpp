#include "persistence/extended_float.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int Bias = 16383;

}  // namespace

double ExtendedToDouble(const TExtended& bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  unsigned signAndExponent = bytes[8] | (bytes[9] << 8);
  bool negative = (signAndExponent & 0x8000) != 0;
  int exponent = static_cast<int>(signAndExponent & 0x7FFF);
  double magnitude;
  if (exponent == 0x7FFF) {
    magnitude = (significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::quiet_NaN();
  } else {
    // The value is significand * 2^(exponent - Bias - 63); a zero exponent stands for 1 - Bias.
    int scale = (exponent == 0 ? 1 : exponent) - Bias - 63;
    // A double holding the value has at most 53 significant bits, so the conversion of the
    // significand is then exact and so is the scaling.
    magnitude = std::ldexp(static_cast<double>(significand), scale);
  }
  return negative ? -magnitude : magnitude;
}

TExtended DoubleToExtended(double value) {
  std::uint64_t significand = 0;
  unsigned exponent = 0;
  if (std::isnan(value)) {
    significand = 0xC000000000000000u;
    exponent = 0x7FFF;
  } else if (std::isinf(value)) {
    significand = 0x8000000000000000u;
    exponent = 0x7FFF;
  } else if (value != 0) {
    int binaryExponent;
    double fraction = std::frexp(std::fabs(value), &binaryExponent);  // in [0.5, 1)
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent = static_cast<unsigned>(binaryExponent + Bias - 1);
  }
  if (std::signbit(value)) exponent |= 0x8000;
  TExtended bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  bytes[8] = static_cast<unsigned char>(exponent & 0xFF);
  bytes[9] = static_cast<unsigned char>(exponent >> 8);
  return bytes;
}
