#include "components/shared_text.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The same text as code points, where positions are plain indexes.
std::u32string CodePoints(const std::string& text) {
  glong count = 0;
  gunichar* units = g_utf8_to_ucs4_fast(text.data(), static_cast<glong>(text.size()), &count);
  std::u32string result(units, units + count);
  g_free(units);
  return result;
}

std::string Utf8(const std::u32string& text) {
  std::string result;
  for (char32_t c : text) {
    char bytes[6];
    result.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
  }
  return result;
}

// Pieces of one to four bytes a character, and the line break the editor uses.
std::string RandomText(std::mt19937& random, std::size_t characters) {
  static const std::u32string alphabet = U"abc xyz\r\n\u00e9\u00df\u5237\u65b0\U0001F600";
  std::u32string text;
  for (std::size_t i = 0; i < characters; ++i) text += alphabet[random() % alphabet.size()];
  return Utf8(text);
}

TEST(SharedTextTest, EditsGiveTheTextThatTheSameEditsOfAPlainStringGive) {
  std::mt19937 random(20240531);
  std::u32string model = CodePoints(RandomText(random, 50000));
  TSharedText text(Utf8(model));
  for (int step = 0; step < 2000; ++step) {
    // Now and then a large paste or cut, so that chunks split and join.
    const std::size_t size = step % 100 == 0 ? 40000 : random() % 8 + 1;
    const std::size_t position = random() % (model.size() + 1);
    if (random() % 2 == 0 || model.empty()) {
      const std::string inserted = RandomText(random, size);
      text.Insert(position, inserted);
      model.insert(position, CodePoints(inserted));
    } else {
      const std::size_t count = std::min(size, model.size() - position);
      text.Erase(position, count);
      model.erase(position, count);
    }
    ASSERT_EQ(text.Length(), model.size()) << "step " << step;
  }
  EXPECT_EQ(text.ToString(), Utf8(model));
}

TEST(SharedTextTest, ACopyKeepsItsTextWhileTheOriginalChanges) {
  const std::string original(100000, 'x');
  TSharedText text(original);
  const TSharedText copy = text;
  text.Insert(50000, "\u5237\u65b0");
  text.Erase(0, 1000);
  text.Insert(text.Length(), "end");
  EXPECT_EQ(copy.ToString(), original);
  EXPECT_EQ(text.ToString(),
            std::string(49000, 'x') + "\u5237\u65b0" + std::string(50000, 'x') + "end");
}

// Drops every LF that does not follow a CR.
void WithoutLoneLineFeeds(std::string& out, std::string_view chunk, char before) {
  for (char c : chunk) {
    if (c != '\n' || before == '\r') out += c;
    before = c;
  }
}

TEST(SharedTextTest, AFilteredCopyReadsEachChunkKnowingTheByteBeforeIt) {
  // Long enough to be cut into chunks, with a CR LF and a lone LF on each side of each cut.
  std::string text;
  while (text.size() < 100000) text += "ab\r\ncd\nef";
  const TSharedText filtered = TSharedText(text).Filtered(WithoutLoneLineFeeds);
  std::string expected;
  WithoutLoneLineFeeds(expected, text, 0);
  EXPECT_EQ(filtered.ToString(), expected);
  EXPECT_EQ(filtered.Length(), text.size());
}

// What an erase leaves of a chunk joins the next one when it is small: the next one then counts
// once, not twice.
TEST(SharedTextTest, AnEraseThatLeavesLittleOfAChunkJoinsItToTheNext) {
  TSharedText text(std::string(100000, 'x') + "end");
  text.Erase(0, 10000);
  EXPECT_EQ(text.Length(), 90003u);
  EXPECT_EQ(text.ToString(), std::string(90000, 'x') + "end");
}

TEST(SharedTextTest, EmptyTextAndEditsAtItsEnds) {
  TSharedText text;
  EXPECT_EQ(text.Length(), 0u);
  EXPECT_EQ(text.ToString(), "");
  text.Insert(0, "b");
  text.Insert(0, "a");
  text.Insert(2, "c");
  EXPECT_EQ(text.ToString(), "abc");
  text.Erase(0, 3);
  EXPECT_EQ(text.ToString(), "");
  text.Insert(0, "again");
  EXPECT_EQ(text.ToString(), "again");
}

}  // namespace
