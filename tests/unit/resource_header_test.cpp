/*
 * Checks the header put before a component's stream, in a 16-bit form for ASCII names and a 32-bit
 * form for others. Writing takes two steps: the first writes the header and returns a note, the
 * caller writes the data, and the second uses the note to fill in the size. Skipping a header
 * leaves the stream at the data.
 */
#include "persistence/resource_header.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "persistence/memory_stream.h"
#include "persistence/stream_errors.h"

namespace {

TEST(ResourceHeader, SixteenBitFormForAnAsciiName) {
  TMemoryStream stream;
  const TResourceHeaderNote note = BeginResourceHeader(stream, "TMemo");
  EXPECT_FALSE(note.thirtyTwoBit);
  // Three bytes, "TMEMO" with its zero, and six more: 3 + 6 + 6 = 15, where the data starts.
  EXPECT_EQ(note.position, 15);
  stream.Write("abc", 3);
  EndResourceHeader(stream, note);
  EXPECT_EQ(stream.Bytes(), MemoHeader(3) + "abc");
  // Filling in the size must leave the position at the end, 15 + 3.
  EXPECT_EQ(stream.Position(), 18);
}

TEST(ResourceHeader, ThirtyTwoBitFormForANameOutsideAscii) {
  TMemoryStream stream;
  stream.Write("pre", 3);  // the header need not start the stream
  const TResourceHeaderNote note = BeginResourceHeader(stream, "Tmé");
  EXPECT_TRUE(note.thirtyTwoBit);
  // Past "pre", the empty 32-byte entry and the data size that opens the second entry; unlike in
  // the 16-bit form, this is not where the data starts.
  EXPECT_EQ(note.position, 3 + 32 + 4);
  stream.Write("abcde", 5);
  EndResourceHeader(stream, note);
  // The 5 is the length of "abcde" and the 36 that of this entry. The "m" becomes a capital, but
  // "é" stays as it is.
  std::string entry =
      Bytes({5, 0, 0, 0, 36, 0, 0, 0, 0xFF, 0xFF, 0x0A, 0x00, 'T', 0, 'M', 0, 0xE9, 0,
             0, 0, 0, 0, 0,  0, 0, 0, 0x09, 0x04, 0,    0,    0,   0, 0,   0, 0,    0});
  std::string empty = Bytes({0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}) +
                      std::string(16, '\0');
  EXPECT_EQ(stream.Bytes(), "pre" + empty + entry + "abcde");
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(stream.Bytes().size()));

  stream.SetPosition(3);
  SkipResourceHeader(stream);
  EXPECT_EQ(stream.Position(), 3 + 32 + 36);
}

TEST(ResourceHeader, LongNamesAreCut) {
  TMemoryStream ascii;
  BeginResourceHeader(ascii, std::string(70, 'a'));
  EXPECT_EQ(ascii.Bytes().substr(3, 65), std::string(64, 'A') + '\0');

  TMemoryStream wide;
  const TResourceHeaderNote note = BeginResourceHeader(wide, "é" + std::string(70, 'b'));
  EndResourceHeader(wide, note);
  // An entry takes 30 bytes and two for each character (36 for "Tmé"), so 63 of the 71 characters
  // are kept.
  EXPECT_EQ(wide.Bytes().size(), 32u + 30 + 2 * 63);
}

TEST(ResourceHeader, TheNameInCapitalsFromAToZ) {
  TMemoryStream stream;
  BeginResourceHeader(stream, "az_Z09");
  EXPECT_EQ(stream.Bytes().substr(3, 7), std::string("AZ_Z09") + '\0');
}

// The 32-bit form holds a resource of raw data (type 10) or none the program reads.
TEST(ResourceHeader, AThirtyTwoBitHeaderOfAnotherTypeIsRefused) {
  for (int type : {0x0A, 0x0B}) {
    TMemoryStream stream;
    EndResourceHeader(stream, BeginResourceHeader(stream, "Tmé"));
    std::string bytes = stream.Bytes();
    // Past the empty entry, byte 10 of the second one is the low byte of its type.
    bytes[32 + 10] = static_cast<char>(type);
    TMemoryStream read(bytes + "TPF0");
    if (type == 0x0A)
      EXPECT_NO_THROW(SkipResourceHeader(read));
    else
      EXPECT_THROW(SkipResourceHeader(read), EInvalidImage);
  }
}

TEST(ResourceHeader, SkipsTheSixteenBitFormWhateverItsNameAndSize) {
  // The size claims far more data than follows, and is not checked: 3 + 2 + 6 = 11 bytes are
  // skipped.
  TMemoryStream stream(Bytes({0xFF, 0x0A, 0x00, 'X', 0x00, 0x00, 0x00, 9, 9, 9, 9}) + "TPF0");
  SkipResourceHeader(stream);
  EXPECT_EQ(stream.Position(), 11);
}

TEST(ResourceHeader, AFailedSizeReadInTheThirtyTwoBitFixUp) {
  TMemoryStream stream;
  try {
    // The stream is empty, so nothing can be read near position 100.
    EndResourceHeader(stream, {true, 100});
    ADD_FAILURE() << "no error";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Stream read error");
  }
}

// What tells a killed write's temporary file from any other file.
TEST(ResourceHeader, MayBeginAResourceAsFarAsTheBytesGo) {
  TMemoryStream narrow;
  EndResourceHeader(narrow, BeginResourceHeader(narrow, "TMemo"));
  TMemoryStream wide;
  EndResourceHeader(wide, BeginResourceHeader(wide, "Tmé"));
  const struct {
    std::string bytes;
    bool may;
  } cases[] = {
      {"", true},
      {narrow.Bytes(), true},
      {narrow.Bytes().substr(0, 2), true},
      {wide.Bytes(), true},
      {wide.Bytes().substr(0, 20), true},
      {"mine", false},
      {Bytes({0xFF, 0x0B}), false},
      {wide.Bytes().substr(0, 8) + "x", false},
  };
  // A cut header still passes, even at no bytes, but one wrong byte after eight right ones fails.
  // A failure prints the length, as the bytes are not readable text.
  for (const auto& c : cases) EXPECT_EQ(MayBeginResource(c.bytes), c.may) << c.bytes.size();
}

}  // namespace
