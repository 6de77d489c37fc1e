/*
 * Checks the conversions between double and the ten-byte extended format, first against
 * hand-written bytes, then by round trip, then with values a double cannot hold, and last against
 * the machine's own long double. Bytes run from least to most significant: eight of significand,
 * then two of exponent and sign.
 */
#include "persistence/extended_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(ExtendedFloat, KnownBytes) {
  // 1.0: integer bit set, exponent equal to the bias.
  TExtended one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(DoubleToExtended(1.0), one);
  EXPECT_EQ(ExtendedToDouble(one), 1.0);
  // The last two bytes read 0xC000: the sign bit plus exponent 0x4000, one above the bias of
  // 0x3FFF, so -(2^1).
  TExtended minusTwo{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
  EXPECT_EQ(ExtendedToDouble(minusTwo), -2.0);
  EXPECT_EQ(DoubleToExtended(-2.0), minusTwo);
}

TEST(ExtendedFloat, EveryDoubleSurvivesTheRoundTrip) {
  for (double value :
       {0.0, -0.0, 0.1, -1e-300, 1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        123456789.125, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    double back = ExtendedToDouble(DoubleToExtended(value));
    EXPECT_EQ(back, value);
    // -0.0 compares equal to 0.0, so only the sign bit shows that a zero kept its sign.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
  }
  // NaN is unequal even to itself and so cannot join the loop.
  EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::nan("")))));
}

TEST(ExtendedFloat, BeyondTheDoubleRange) {
  TExtended huge{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};  // 2^16383
  EXPECT_EQ(ExtendedToDouble(huge), std::numeric_limits<double>::infinity());
  TExtended tiny{0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00};  // 2^-16382
  EXPECT_EQ(ExtendedToDouble(tiny), 0.0);
  TExtended third{0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F};  // 1/3, 64 bits
  EXPECT_EQ(ExtendedToDouble(third), 1.0 / 3.0);
}

// Where the compiler's long double is this very format, it is the reference.
TEST(ExtendedFloat, AgreesWithTheMachinesLongDouble) {
  if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double is not the 80-bit format here";
  for (long double value : {1.0L / 3, -2.5L, 1e-4000L, 1e4000L, 0.1L, 3.0L}) {
    TExtended bytes{};
    // Copies just the format's ten bytes; a long double may be padded beyond them.
    std::memcpy(bytes.data(), &value, bytes.size());
    EXPECT_EQ(ExtendedToDouble(bytes), static_cast<double>(value));
    double d = static_cast<double>(value);
    // Widening a double is exact, so the bytes must match in full.
    long double wide = d;
    TExtended expected{};
    std::memcpy(expected.data(), &wide, expected.size());
    EXPECT_EQ(DoubleToExtended(d), expected);
  }
}

}  // namespace
