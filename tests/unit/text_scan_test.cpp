// The block-wise scans and conversions against plain references, over texts that put every kind
// of character, line break and ill-formed byte at every place of a 16-byte block.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "components/byte_scan.h"
#include "components/line_breaks.h"
#include "components/text_encoding.h"

namespace {

constexpr const char* Pieces[] = {
    "a", "Z", "\r\n", "\r", "\n", "\xC3\xA9", "\xE5\x88\xB7", "\xE0\xA0\x80", "\xEF\xBF\xBF",
    "\xF0\x9F\x98\x80",
    // Ill-formed: overlong, a surrogate, a lone continuation, a cut sequence.
    "\xE0\x80\x80", "\xED\xA0\x80", "\x80", "\xE5\x88"};

// Texts of random pieces, the same every run.
std::vector<std::string> Texts() {
  std::mt19937 random(12);
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int count = static_cast<int>(random() % 80);
    // Mostly one kind of piece, as real text is, with others between.
    const std::size_t usual = random() % std::size(Pieces);
    for (int j = 0; j < count; ++j)
      text += Pieces[random() % 4 == 0 ? random() % std::size(Pieces) : usual];
    texts.push_back(text);
  }
  return texts;
}

std::string Utf16LeOf(const std::string& validUtf8) {
  glong units = 0;
  std::unique_ptr<gunichar2, decltype(&g_free)> utf16(
      g_utf8_to_utf16(validUtf8.data(), static_cast<glong>(validUtf8.size()), nullptr, &units,
                      nullptr),
      g_free);
  return {reinterpret_cast<const char*>(utf16.get()), static_cast<std::size_t>(units) * 2};
}

}  // namespace

TEST(TextScan, LinesAndAsciiAreFoundAsByteByByte) {
  for (const std::string& text : Texts()) {
    const std::size_t crLf = std::min(text.find("\r\n"), text.size());
    const std::string_view line(text.data(), crLf);
    const TLineScan lineScan = ScanLine(text);
    EXPECT_EQ(lineScan.length, crLf) << text;
    EXPECT_EQ(lineScan.ascii,
              std::all_of(line.begin(), line.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << text;
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    EXPECT_EQ(AsciiPrefix(text), ascii) << text;
  }
}

TEST(TextScan, ConversionsGiveWhatGLibGivesForTheRepairedText) {
  for (const std::string& text : Texts()) {
    const std::string repaired = RepairUtf8(text);
    std::string utf16 = "x";
    const TUtf8Facts facts = AppendUtf16Le(utf16, text);
    EXPECT_EQ(utf16, "x" + Utf16LeOf(repaired)) << text;
    EXPECT_EQ(facts.valid, repaired == text) << text;
    EXPECT_EQ(facts.utf16Length, (utf16.size() - 1) / 2);
    std::string back = "y";
    AppendUtf8FromUtf16Le(back, utf16.substr(1));
    EXPECT_EQ(back, "y" + repaired) << text;
  }
  // A surrogate alone in UTF-16 becomes U+FFFD, also inside a block of characters that the blocks
  // take.
  std::string units;
  for (int i = 0; i < 20; ++i) units += i == 11 ? std::string("\x00\xD8", 2) : "\x37\x52";
  std::string utf8;
  AppendUtf8FromUtf16Le(utf8, units);
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += i == 11 ? "\xEF\xBF\xBD" : "\xE5\x88\xB7";
  EXPECT_EQ(utf8, expected);
}

// What a length limit in UTF-16 code units lets in of a text the user types: never half a
// character, never a CR without its LF.
TEST(TextScan, TheStartThatFitsARoomOfUtf16Units) {
  const struct {
    const char* text;
    std::size_t room;
    std::size_t length;
  } cases[] = {
      {"abc", 2, 2},
      {"abc", 5, 3},
      {"a\xF0\x9F\x98\x80", 2, 1},  // the emoji takes two units
      {"a\xF0\x9F\x98\x80", 3, 5},
      {"\xC3\xA9\xE5\x88\xB7", 1, 2},
      {"", 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf16FittingLength(c.text, c.room), c.length) << c.text << " " << c.room;
  EXPECT_EQ(CharactersBeyondBasicPlane("a\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80"), 2u);
  EXPECT_TRUE(PartsLineBreak("a\r\nb", 2));
  EXPECT_FALSE(PartsLineBreak("a\r\nb", 1));
  EXPECT_FALSE(PartsLineBreak("a\r\nb", 3));
}
