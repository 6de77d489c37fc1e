/*
 * Checks the bytes that WriteComponentStream produces for a control against strings spelled out by
 * the helpers of editor_fixture.h. A typical case builds an EditorWindow, changes a setting and
 * compares WriteStream with EditorStream, whose arguments stand for the parts that vary: line
 * values, trailing records, height and font height. Other cases search the stream for single
 * records. A new window already holds text, so cases that expect no "Lines.Strings" record clear
 * the lines first. The window also sets the shared Screen resolution and puts it back to 96 when
 * destroyed.
 */
#include "persistence/component_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor_fixture.h"
#include "persistence/memory_stream.h"
#include "persistence/resource_header.h"
#include "persistence/stream_errors.h"

namespace {

// The header is begun before the component and ended after it, because its size field counts the
// bytes written in between.
std::string WriteFile(TMemo& memo) {
  TMemoryStream stream;
  const TResourceHeaderNote note = BeginResourceHeader(stream, "TMemo");
  WriteComponentStream(stream, memo);
  EndResourceHeader(stream, note);
  return stream.Bytes();
}

TEST(ComponentWriter, EditorWithoutTextIs246Bytes) {
  EditorWindow window;
  window.memo->Lines().Clear();
  std::string file = WriteFile(*window.memo);
  ASSERT_EQ(file.size(), 246u);
  // The size field follows 11 bytes of header, low byte first: 0xE7 is 231, the 246 bytes of the
  // file less the 15 of the whole header.
  EXPECT_EQ(file.substr(11, 4), Bytes({0xE7, 0x00, 0x00, 0x00}));
  EXPECT_EQ(file, MemoHeader(231) + EditorStream());
}

TEST(ComponentWriter, EditorWithTheDefaultPageTemplate) {
  EditorWindow window;
  window.memo->Lines().Clear();
  for (std::string_view line : DefaultPageTemplate) window.memo->Lines().Add(line);
  // The expected bytes come from a stored file instead of EditorStream, so a mistake shared by the
  // writer and that helper would show here. If the file cannot be opened it reads as empty, and
  // the comparison fails.
  EXPECT_EQ(WriteFile(*window.memo), TemplateStateFile());
}

// CaseName makes the test name from `what`, turning punctuation and spaces into "_", so two cases
// must differ in more than those.
struct TLinesCase {
  const char* what;
  std::string text;
  std::string lines;  // the value bytes of the list, without its start and end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLinesCase.
void PrintTo(const TLinesCase& c, std::ostream* os) {
  *os << c.what;
}

class LinesEncoding : public testing::TestWithParam<TLinesCase> {};

// ASCII takes tag 0x06 with a one-byte length up to 255, and 0x0C with a four-byte length beyond.
// Other text takes the shorter of UTF-16 (0x12, counted in code units) and UTF-8 (0x14, counted in
// bytes), with UTF-16 winning a tie: "café" is 8 bytes against 5 and takes 0x14, "é" is 2 against
// 2 and takes 0x12. An empty line is 0x12 with length 0.
TEST_P(LinesEncoding, StoresEachLineByTheStringRule) {
  EditorWindow window;
  window.memo->SetText(GetParam().text);
  EXPECT_EQ(WriteStream(*window.memo), EditorStream(GetParam().lines));
}

// Only the pair CR LF separates lines. One at the very end closes the last line without adding
// another, so "a\r\nb\r\n" is two lines, while "a\r\n\r\n" is "a" and an empty line.
INSTANTIATE_TEST_SUITE_P(
    Text, LinesEncoding,
    testing::Values(
        TLinesCase{"empty line inside", "a\r\n\r\nb",
                   Bytes({0x06, 1, 'a', 0x12, 0, 0, 0, 0, 0x06, 1, 'b'})},
        TLinesCase{"html", "<html>", Bytes({0x06, 0x06, 0x3C, 0x68, 0x74, 0x6D, 0x6C, 0x3E})},
        TLinesCase{"chinese", "刷新", Bytes({0x12, 0x02, 0, 0, 0, 0x37, 0x52, 0xB0, 0x65})},
        TLinesCase{
            "mixed", "F5 刷新",
            Bytes({0x14, 0x09, 0, 0, 0, 0x46, 0x35, 0x20, 0xE5, 0x88, 0xB7, 0xE6, 0x96, 0xB0})},
        TLinesCase{"cafe", "café", Bytes({0x14, 0x05, 0, 0, 0, 'c', 'a', 'f', 0xC3, 0xA9})},
        TLinesCase{"e acute", "é", Bytes({0x12, 0x01, 0, 0, 0, 0xE9, 0x00})},
        TLinesCase{"outside the basic plane", "😀",
                   Bytes({0x12, 0x02, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE})},
        TLinesCase{"ascii 255", std::string(255, 'x'), Bytes({0x06, 0xFF}) + std::string(255, 'x')},
        TLinesCase{"ascii 300", std::string(300, 'x'),
                   Bytes({0x0C, 0x2C, 0x01, 0, 0}) + std::string(300, 'x')},
        TLinesCase{"longer than 4096 code units", std::string(5000, 'y'),
                   Bytes({0x0C, 0x88, 0x13, 0, 0}) + std::string(5000, 'y')},
        TLinesCase{"one final line break", "a\r\nb\r\n", Bytes({0x06, 1, 'a', 0x06, 1, 'b'})},
        TLinesCase{"two final line breaks", "a\r\n\r\n", Bytes({0x06, 1, 'a', 0x12, 0, 0, 0, 0})},
        TLinesCase{"line break first", "\r\na", Bytes({0x12, 0, 0, 0, 0, 0x06, 1, 'a'})},
        TLinesCase{"lone CR and LF stay in the line", "a\rb\nc\r",
                   Bytes({0x06, 6, 'a', '\r', 'b', '\n', 'c', '\r'})},
        TLinesCase{"CR before a line break", "a\r\r\nb", Bytes({0x06, 2, 'a', '\r', 0x06, 1, 'b'})},
        TLinesCase{"LF after a line break", "a\r\n\nb", Bytes({0x06, 1, 'a', 0x06, 2, '\n', 'b'})},
        TLinesCase{"ill-formed UTF-8 stored as U+FFFD", "a\xFF",
                   Bytes({0x12, 0x02, 0, 0, 0, 'a', 0, 0xFD, 0xFF})}),
    CaseName);

// The height goes from 303 (0x012F) to 400 (0x0190): "Height" stores the new value and
// "ExplicitHeight" the old one. The width stays 289, so it gets no such record.
TEST(ComponentWriter, ExplicitHeightAfterAHeightChangeByAlignment) {
  EditorWindow window;
  window.memo->Lines().Clear();
  window.memo->SetBoundsByAlign(0, 0, 289, 400);
  EXPECT_EQ(WriteStream(*window.memo),
            EditorStream("", Name("ExplicitHeight") + Bytes({0x03, 0x2F, 0x01}),
                         Bytes({0x03, 0x90, 0x01})));
}

TEST(ComponentWriter, NoExplicitRecordAfterADirectWidthChange) {
  EditorWindow window;
  window.memo->Lines().Clear();
  window.memo->SetBoundsByAlign(0, 0, 289, 400);
  // Setting the width directly drops the kept height as well, even though 289 is the width the
  // memo already has.
  window.memo->SetWidth(289);
  EXPECT_EQ(WriteStream(*window.memo), EditorStream("", "", Bytes({0x03, 0x90, 0x01})));
}

// A bound that the parent moved is kept as its explicit record where the anchors let the parent
// move it: an edge without its anchor, or a size between two anchors.
TEST(ComponentWriter, ExplicitRecordsWhereTheAnchorsLetTheParentMoveTheControl) {
  const struct {
    const char* what;
    TAnchors anchors;
    std::vector<const char*> records;
  } cases[] = {
      {"left and top", {akLeft, akTop}, {}},
      {"top alone", {akTop}, {"ExplicitLeft"}},
      {"left alone", {akLeft}, {"ExplicitTop"}},
      {"left, top and right", {akLeft, akTop, akRight}, {"ExplicitWidth"}},
      {"left, top and bottom", {akLeft, akTop, akBottom}, {"ExplicitHeight"}},
  };
  constexpr const char* Explicit[] = {"ExplicitLeft", "ExplicitTop", "ExplicitWidth",
                                      "ExplicitHeight"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorWindow window;
    window.memo->SetAlign(alNone);
    window.memo->SetAnchors(c.anchors);
    const TControl& memo = *window.memo;
    // All four bounds change, so a missing record is due to the anchors and not to an unchanged
    // value.
    window.memo->SetBoundsByAlign(memo.Left() + 5, memo.Top() + 5, memo.Width() + 5,
                                  memo.Height() + 5);
    const std::string bytes = WriteStream(*window.memo);
    for (const char* record : Explicit) {
      const bool expected = std::ranges::find_if(c.records, [&](const char* r) {
                              return std::string_view(r) == record;
                            }) != c.records.end();
      // Name puts the length byte in front, and records that are not listed must be absent.
      EXPECT_EQ(bytes.find(Name(record)) != std::string::npos, expected) << record;
    }
  }
}

// The size a control was designed at is stored only where a child keeps its distance to an edge
// by its anchors alone, not where the child is aligned.
TEST(ComponentWriter, DesignSizeOnlyForAnUnalignedChildAnchoredOtherwise) {
  const struct {
    const char* what;
    TAlign align;
    TAnchors anchors;
    bool designSize;
  } cases[] = {
      {"an unaligned child at left and top", alNone, {akLeft, akTop}, false},
      {"an unaligned child anchored right", alNone, {akLeft, akTop, akRight}, true},
      {"a child filling the client area", alClient, {akLeft, akTop, akRight, akBottom}, false},
  };
  for (const auto& c : cases) {
    TControl parent(nullptr);
    parent.SetName("Panel1");
    parent.SetBounds(0, 0, 200, 100);
    // Declared after its parent so that it is destroyed first, while the parent still exists.
    TControl child(nullptr);
    child.SetParent(&parent);
    child.SetAlign(c.align);
    child.SetAnchors(c.anchors);
    // The record belongs to the parent's stream; the child only decides whether it is there.
    EXPECT_EQ(WriteStream(parent).find(Name("DesignSize")) != std::string::npos, c.designSize)
        << c.what;
  }
}

// An integer takes the bytes its value needs, past 16 bits too; an enumeration value without an
// identifier is refused rather than written as some other one.
TEST(ComponentWriter, IntegersWholeAndEnumerationsOnlyByTheirIdentifiers) {
  EditorWindow window;
  window.memo->SetTag(100000);
  // 100000 is 0x000186A0, stored low byte first under tag 0x04; cut to 16 bits it would become
  // 0x86A0.
  EXPECT_NE(WriteStream(*window.memo).find(Name("Tag") + Bytes({0x04, 0xA0, 0x86, 0x01, 0x00})),
            std::string::npos);
  window.memo->SetScrollBars(static_cast<TScrollStyle>(4));
  EXPECT_THROW(WriteStream(*window.memo), EWriteError);
}

TEST(ComponentWriter, FontHeightFollowsTheScreen) {
  // The heights fit 10 points at each resolution: 10 * 120 / 72 is 16.7, rounded to 17. Scaling
  // -13 by 120 / 96 would give -16.25 instead.
  for (auto [ppi, height] : {std::pair{96, -13}, {120, -17}, {144, -20}}) {
    EditorWindow window(ppi);
    window.memo->Lines().Clear();
    EXPECT_EQ(window.memo->Font().Height(), height) << ppi;
    // A negative height is one two's complement byte, so -17 becomes 0xEF. The control's own
    // height stays 303 at every resolution.
    EXPECT_EQ(WriteStream(*window.memo),
              EditorStream("", "", Bytes({0x03, 0x2F, 0x01}),
                           Bytes({0x02, static_cast<std::uint8_t>(height)})))
        << ppi;
  }
}

TEST(ComponentWriter, WritingTwiceGivesTheSameBytes) {
  EditorWindow window;
  // Both writes use one memo, so a write that altered its state would show.
  EXPECT_EQ(WriteFile(*window.memo), WriteFile(*window.memo));
}

TEST(ComponentWriter, SettingsOffTheirDefaultsAreWritten) {
  EditorWindow window;
  window.memo->Lines().Clear();
  window.memo->SetColor(clCream);
  window.memo->SetAnchors({akTop, akRight});
  window.memo->SetCursor(-5);
  window.memo->Font().SetStyle({fsBold, fsStrikeOut});
  // Zero has to be written here, since it is not this margin's default.
  window.memo->Margins().SetBottom(0);
  window.memo->SetHint("h");
  window.memo->SetWordWrap(false);
  std::string s = WriteStream(*window.memo);
  // In table order: Cursor, Margins, Anchors, Color, the font, WordWrap.
  std::string expected = Name("Cursor") + Bytes({0x02, 0xFB}) + Name("Hint") + Bytes({0x06}) +
                         Name("h") + Name("Margins.Bottom") + Bytes({0x02, 0x00}) + Name("Align") +
                         Bytes({0x07}) + Name("alLeft") + Name("Anchors") + Bytes({0x0B}) +
                         Name("akTop") + Name("akRight") + Bytes({0x00}) + Name("Color") +
                         Bytes({0x07}) + Name("clCream");
  // One search for the joined records also proves their order and that nothing lies between them.
  EXPECT_NE(s.find(expected), std::string::npos);
  // A set is tag 0x0B, the names of its members, then an empty name as its end.
  EXPECT_NE(s.find(Name("Font.Style") + Bytes({0x0B}) + Name("fsBold") + Name("fsStrikeOut") +
                   Bytes({0x00})),
            std::string::npos);
  EXPECT_NE(s.find(Name("WordWrap") + Bytes({0x08})), std::string::npos);
}

TEST(ComponentWriter, ParentFontLeavesTheFontOut) {
  EditorWindow window;
  window.memo->Lines().Clear();
  window.memo->SetParentFont(true);
  EXPECT_EQ(window.memo->Font().Name(), "Tahoma");
  std::string s = WriteStream(*window.memo);
  // Without a length byte the search catches every record of the font, whichever property it
  // holds.
  EXPECT_EQ(s.find("Font."), std::string::npos);
  // True is left out, whereas EditorStream shows false written as 0x08.
  EXPECT_EQ(s.find("ParentFont"), std::string::npos);
}

}  // namespace
