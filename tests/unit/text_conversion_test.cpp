// Text conversion at its edges: the sequences that are one step from well-formed, each alone and
// at every place of the blocks that the fast paths take.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "components/byte_scan.h"
#include "components/line_breaks.h"
#include "components/text_encoding.h"

namespace {

constexpr std::string_view Fffd = "\xEF\xBF\xBD";
constexpr std::string_view Brush = "\xE5\x88\xB7";  // U+5237, three bytes
constexpr std::string_view BrushUnit = "\x37\x52";

std::string Times(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::string Units(std::initializer_list<char16_t> units) {
  std::string out;
  for (char16_t unit : units) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

struct TUtf8Case {
  const char* what;
  std::string bytes;
  std::string repaired;
  std::size_t utf16Length;
};

// Each lead byte's shortest overlong form and its largest one, the values just outside the range of
// code points and the surrogates, beside the first and last well-formed value of each length.
const TUtf8Case Utf8Cases[] = {
    {"two bytes, overlong from C0", "\xC0\x80", Times(Fffd, 2), 2},
    {"two bytes, overlong from C1", "\xC1\xBF", Times(Fffd, 2), 2},
    {"two bytes, the first", "\xC2\x80", "\xC2\x80", 1},
    {"three bytes, overlong, the least", "\xE0\x80\x80", Times(Fffd, 3), 3},
    {"three bytes, overlong, the largest", "\xE0\x9F\xBF", Times(Fffd, 3), 3},
    {"three bytes, the first", "\xE0\xA0\x80", "\xE0\xA0\x80", 1},
    {"three bytes, the last before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF", 1},
    {"a high surrogate", "\xED\xA0\x80", Times(Fffd, 3), 3},
    {"a low surrogate", "\xED\xBF\xBF", Times(Fffd, 3), 3},
    {"three bytes, the first after the surrogates", "\xEE\x80\x80", "\xEE\x80\x80", 1},
    {"four bytes, overlong, the least", "\xF0\x80\x80\x80", Times(Fffd, 4), 4},
    {"four bytes, overlong, the largest", "\xF0\x8F\xBF\xBF", Times(Fffd, 4), 4},
    {"four bytes, the first", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80", 2},
    {"four bytes, the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 2},
    {"four bytes, past the last code point", "\xF4\x90\x80\x80", Times(Fffd, 4), 4},
    {"a lead byte of F5", "\xF5\x80\x80\x80", Times(Fffd, 4), 4},
    {"a lead byte of FF", "\xFF", std::string(Fffd), 1},
};

void PrintTo(const TUtf8Case& c, std::ostream* os) {
  *os << c.what;
}

class Utf8Edge : public testing::TestWithParam<TUtf8Case> {};

// The same sequence alone, then behind 0 to 5 three-byte characters with more after it, so that
// it falls at each place of the blocks of four and five characters.
TEST_P(Utf8Edge, RepairsCountsAndConvertsTheSameAloneAndInsideABlock) {
  const TUtf8Case& c = GetParam();
  for (int before = -1; before <= 5; ++before) {
    const int around = before < 0 ? 0 : before;
    const int after = before < 0 ? 0 : 8;
    SCOPED_TRACE(before);
    const std::string text = Times(Brush, around) + c.bytes + Times(Brush, after);
    const std::string repaired = Times(Brush, around) + c.repaired + Times(Brush, after);
    const bool valid = c.repaired == c.bytes;
    EXPECT_EQ(RepairUtf8(text), repaired);
    const TUtf8Facts facts = InspectUtf8(text);
    EXPECT_EQ(facts.valid, valid);
    EXPECT_EQ(facts.utf16Length, c.utf16Length + static_cast<std::size_t>(around + after));
    std::string utf16;
    const TUtf8Facts converted = AppendUtf16Le(utf16, text);
    EXPECT_EQ(converted.valid, valid);
    EXPECT_FALSE(converted.ascii);
    EXPECT_EQ(converted.utf16Length, facts.utf16Length);
    std::string back;
    AppendUtf8FromUtf16Le(back, utf16);
    EXPECT_EQ(back, repaired);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Edge, testing::ValuesIn(Utf8Cases), [](const auto& test) {
  std::string name;
  for (char c : std::string(test.param.what)) name += std::isalnum(c) ? c : '_';
  return name;
});

struct TUtf16Case {
  const char* what;
  std::string units;
  std::string utf8;
};

// A surrogate half is whole only as a high one followed by a low one.
const TUtf16Case Utf16Cases[] = {
    {"a pair", Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
    {"a high one at the end", Units({0xD83D}), std::string(Fffd)},
    {"a low one alone", Units({0xDE00}), std::string(Fffd)},
    {"low then high", Units({0xDE00, 0xD83D}), Times(Fffd, 2)},
    {"two high ones, then a low one", Units({0xD83D, 0xD83D, 0xDE00}),
     std::string(Fffd) + "\xF0\x9F\x98\x80"},
    {"two low ones", Units({0xDE00, 0xDC00}), Times(Fffd, 2)},
    {"a high one before a letter", Units({0xDBFF, 'A'}), std::string(Fffd) + "A"},
    {"a high one before a character from U+E000", Units({0xD800, 0xE000}),
     std::string(Fffd) + "\xEE\x80\x80"},
    {"the last pair", Units({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF"},
};

void PrintTo(const TUtf16Case& c, std::ostream* os) {
  *os << c.what;
}

class Utf16Edge : public testing::TestWithParam<TUtf16Case> {};

// Alone, and at each place of a block of eight units.
TEST_P(Utf16Edge, BecomesTheSameUtf8AloneAndInsideABlock) {
  const TUtf16Case& c = GetParam();
  for (int before = 0; before <= 8; ++before) {
    SCOPED_TRACE(before);
    std::string utf8;
    AppendUtf8FromUtf16Le(utf8, Times(BrushUnit, before) + c.units + Times(BrushUnit, 9));
    EXPECT_EQ(utf8, Times(Brush, before) + c.utf8 + Times(Brush, 9));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf16Edge, testing::ValuesIn(Utf16Cases), [](const auto& test) {
  std::string name;
  for (char c : std::string(test.param.what)) name += std::isalnum(c) ? c : '_';
  return name;
});

// Windows-1252 at the edges of the range that differs from Latin-1, after the ASCII start as well
// as in it.
TEST(TextConversion, Windows1252) {
  const struct {
    const char* what;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"ASCII", "ab", "ab"},
      {"a CR in the ASCII start", "a\rb", "a\rb"},
      {"an LF after a byte beyond ASCII", "\xE9\n", "\xC3\xA9\n"},
      {"the euro sign at 80", "\x80", "\xE2\x82\xAC"},
      {"a C1 control the code page leaves out", "\x81", "\xC2\x81"},
      {"the last of the range, 9F", "\x9F", "\xC5\xB8"},
      {"A0, Latin-1 again", "\xA0", "\xC2\xA0"},
      {"FF", "\xFF", "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    std::string utf8 = "x";
    AppendUtf8FromWindows1252(utf8, c.bytes);
    EXPECT_EQ(utf8, "x" + c.utf8) << c.what;
  }
}

// A view that ends in a CR whose LF lies just past it in memory, as the slices of a text can: the
// line runs to the end of the view, and the CR is lone within it.
TEST(TextScan, NothingPastTheEndOfAViewIsLookedAt) {
  const std::string text = std::string(20, 'a') + "\r\n";
  for (std::size_t size : {std::size_t{3}, std::size_t{16}, std::size_t{21}}) {
    const std::string_view view = std::string_view(text).substr(text.size() - 2 - (size - 1), size);
    SCOPED_TRACE(size);
    EXPECT_EQ(ScanLine(view).length, size);
    EXPECT_TRUE(HasLoneLineBreak(view));
  }
}

// What makes a line break lone, at the very start and end of a text.
TEST(LineBreaks, LoneAtEitherEndAndAPairOnlyAsCrThenLf) {
  EXPECT_TRUE(HasLoneLineBreak("\nab"));
  EXPECT_TRUE(HasLoneLineBreak("ab\r"));
  EXPECT_FALSE(HasLoneLineBreak("\r\nab\r\n"));
  EXPECT_FALSE(PartsLineBreak("a\n\nb", 2));
  EXPECT_FALSE(PartsLineBreak("a\r\rb", 2));
  EXPECT_FALSE(PartsLineBreak("a\r\n", 3));
  EXPECT_FALSE(PartsLineBreak("\nb", 0));
}

}  // namespace
