/*
 * Feeds hand-built and writer-made byte streams to the component reader and checks the memo that
 * comes out. Small helpers put a stream together from tagged values, `Read` runs it against the
 * memo of an `EditorWindow`, and the tests then look at the memo's properties and at the counters
 * of its edit control. Where a test uses two windows, the source is written first and its form
 * renamed afterwards, because names and menu references are looked up among all open windows.
 * Failures are driven from a table whose streams share one beginning, so that what was read before
 * the error can be checked too.
 */
#include "persistence/component_reader.h"

#include <gtest/gtest.h>

#include "components/component_errors.h"
#include "editor_fixture.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"
#include "persistence/resource_header.h"
#include "persistence/stream_errors.h"

namespace {

// For bytes that begin with the component signature itself. An exception from the reader passes
// through to the test, and the memo keeps whatever was applied before it.
void Read(const std::string& bytes, TMemo& memo) {
  TMemoryStream stream(bytes);
  ReadComponentStream(stream, memo);
}

// For bytes that begin with a resource header. `SkipResourceHeader` has to leave the stream at the
// signature, since `ReadComponentStream` starts at the stream's current position.
void ReadFile(const std::string& bytes, TMemo& memo) {
  TMemoryStream stream(bytes);
  SkipResourceHeader(stream);
  ReadComponentStream(stream, memo);
}

// A stream for Memo1 with the given property records and children.
std::string MemoStream(const std::string& records, const std::string& children = "") {
  // The first zero byte ends the property list, the second the list of children. With no children
  // the stream therefore ends in two zero bytes, and `Cut` and `WithChild` rely on that when they
  // take bytes off the end.
  return "TPF0" + Name("TMemo") + Name("Memo1") + records + Bytes({0x00}) + children +
         Bytes({0x00});
}

// An identifier value: tag 0x07, then the text as a name string. Enumeration members, colours,
// Booleans and component references are all given this way in the tests below.
std::string Ident(std::string_view name) {
  return Bytes({0x07}) + Name(name);
}

// A full round trip: the second `WriteStream` must give the same bytes as the first, so a property
// lost or altered on reading shows up even where no line here checks it. The 300-character line is
// too long for a text with a one-byte count, and the others mix ASCII, accented and Chinese text.
TEST(ComponentReader, WhatTheWriterWroteReadsBackToTheSameBytes) {
  EditorWindow source;
  source.SetLines({"<html>", "", "刷新", "F5 刷新", "café", std::string(300, 'x')});
  // These three calls make the height and the explicit height differ. `SetWidth` is a direct
  // change and takes over all bounds as explicit ones, among them the height 500; the aligned
  // change after it then lowers only the height itself to 420.
  source.memo->SetBoundsByAlign(0, 0, 289, 500);
  source.memo->SetWidth(180);
  source.memo->SetBoundsByAlign(0, 0, 180, 420);
  source.memo->SetColor(clCream);
  source.memo->SetWordWrap(false);
  source.memo->Font().SetStyle({fsItalic});
  source.memo->Margins().SetLeft(7);
  source.memo->Constraints().SetMinWidth(20);
  // Written while the form still has its first name, so the stored menu reference leads to the
  // form of that name, which is the target's once the source is renamed.
  std::string bytes = WriteStream(*source.memo);
  source.form.SetName("Source");  // out of the way of the window the copy is read into

  EditorWindow target;
  // Cleared first, so that the menu found after the read can only come from the reference in the
  // stream.
  target.memo->SetPopupMenu(nullptr);
  Read(bytes, *target.memo);
  EXPECT_EQ(target.memo->Text(),
            "<html>\r\n\r\n刷新\r\nF5 刷新\r\ncafé\r\n" + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(target.memo->Height(), 420);
  EXPECT_EQ(target.memo->ExplicitHeight(), 500);
  EXPECT_EQ(target.memo->PopupMenu(), target.popupMenu);
  EXPECT_EQ(WriteStream(*target.memo), bytes);
}

// Repeats whole characters, so `count` is a number of characters and not of bytes; a count of zero
// gives an empty string.
std::string Repeated(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A name string holds 255 bytes: a longer name is cut before the character that would not fit.
TEST(ComponentReader, ANameTooLongForItsStringReadsBackCutBetweenCharacters) {
  // "é" takes 2 bytes: 128 of them are 256, one too many, and the cut goes back to 127 (254 bytes)
  // rather than splitting the last. "刷" takes 3 bytes: 85 of them fill the 255 exactly and stay
  // whole, while 86 (258 bytes) lose one character.
  const struct {
    std::string name;
    std::string readBack;
  } cases[] = {
      {Repeated("é", 128), Repeated("é", 127)},
      {Repeated("刷", 85), Repeated("刷", 85)},
      {Repeated("刷", 86), Repeated("刷", 85)},
      {std::string(300, 'a'), std::string(255, 'a')},
  };
  for (const auto& c : cases) {
    EditorWindow source;
    source.memo->SetName(c.name);
    const std::string bytes = WriteStream(*source.memo);
    source.form.SetName("Source");
    EditorWindow target;
    Read(bytes, *target.memo);
    EXPECT_EQ(target.memo->Name(), c.readBack);
  }
}

// Property names, object paths, enumeration members, colours, charsets, Booleans and set members
// are all matched without regard to case.
TEST(ComponentReader, NamesAndIdentifiersInAnyLetterCase) {
  EditorWindow window;
  // Alignment and font colour start at values other than those in the stream, so the checks below
  // cannot pass on what was there before.
  window.memo->SetAlign(alNone);
  window.memo->Font().SetColor(clBlack);
  // Tag 0x02 is followed by one signed byte: 0xEC is 236, and 236 - 256 = -20. Tag 0x0B begins a
  // set, which is a run of name strings ended by an empty one, here the single zero byte.
  Read(MemoStream(Name("font.height") + Bytes({0x02, 0xEC}) + Name("ALIGN") + Ident("ALLEFT") +
                  Name("Font.Color") + Ident("CLMAROON") + Name("scrollbars") +
                  Ident("SSVERTICAL") + Name("Font.Charset") + Ident("gb2312_charset") +
                  Name("WORDWRAP") + Ident("false") + Name("Font.Style") + Bytes({0x0B}) +
                  Name("FSBOLD") + Bytes({0x00})),
       *window.memo);
  EXPECT_EQ(window.memo->Font().Height(), -20);
  EXPECT_EQ(window.memo->Align(), alLeft);
  EXPECT_EQ(window.memo->Font().Color(), clMaroon);
  EXPECT_EQ(window.memo->ScrollBars(), ssVertical);
  EXPECT_EQ(window.memo->Font().Charset(), GB2312_CHARSET);
  EXPECT_FALSE(window.memo->WordWrap());
  EXPECT_EQ(window.memo->Font().Style(), TFontStyles{fsBold});
}

// `ScrollBars` appears twice and the later record wins. The height, the text and the font name
// have no record and keep what the window gave them.
TEST(ComponentReader, RecordsApplyInStreamOrderAndMissingOnesLeaveTheProperty) {
  EditorWindow window;
  Read(MemoStream(Name("ScrollBars") + Ident("ssNone") + Name("Width") + Bytes({0x02, 0x10}) +
                  Name("ScrollBars") + Ident("ssHorizontal")),
       *window.memo);
  EXPECT_EQ(window.memo->ScrollBars(), ssHorizontal);
  EXPECT_EQ(window.memo->Width(), 16);
  EXPECT_EQ(window.memo->Height(), 303);
  EXPECT_EQ(window.memo->Text(), "Memo1\r\n");  // no "Lines.Strings": the lines stay
  EXPECT_EQ(window.memo->Font().Name(), "Verdana");
}

TEST(ComponentReader, LinesAreReplacedAndEachEndsWithALineBreak) {
  EditorWindow window;
  window.memo->SetText("old text");
  // One line for each way of storing text: 0x06 has a one-byte count, the others a four-byte count
  // with the low byte first. 0x14 holds UTF-8, 0x0C Windows-1252 and 0x12 UTF-16. The count of
  // 0x12 is in 16-bit units, so a count of 1 covers the two bytes 00 D8, which are the lone
  // surrogate D800.
  std::string lines = Bytes({0x06, 1, 'a'}) + Bytes({0x14, 2, 0, 0, 0, 0xC3, 0xA9}) +
                      Bytes({0x0C, 4, 0, 0, 0, 0x80, 0x81, 0x9F, 0xE9}) +
                      Bytes({0x12, 1, 0, 0, 0, 0x00, 0xD8});
  Read(MemoStream(Name("Lines.Strings") + Bytes({0x01}) + lines + Bytes({0x00})), *window.memo);
  // Windows-1252: 0x80 is the euro sign, 0x81 (which the code page leaves out) the C1 control of
  // that number, 0x9F the Y with diaeresis. A lone surrogate becomes U+FFFD.
  EXPECT_EQ(window.memo->Text(), "a\r\né\r\n€\u0081Ÿé\r\n\xEF\xBF\xBD\r\n");
  // The repaint is held while the lines are replaced; a hold left over would keep the editor from
  // being redrawn.
  EXPECT_FALSE(window.control.RepaintHeld());
}

// The edit control holds no NUL: each is shown as U+FFFD, whichever way the line is stored, and
// the reader tells that the text is no longer the stored one.
TEST(ComponentReader, ANulInALineIsShownAsTheReplacementCharacter) {
  // The UTF-16 row has a count of 2, which means four bytes: 37 52 is U+5237 (刷) and 00 00 is the
  // NUL. The UTF-8 row counts bytes, so its 3 covers the NUL and the two bytes of "é". A NUL
  // inside a line must not be taken for the zero byte that ends the list.
  const struct {
    const char* name;
    std::string lines;
    std::string text;
  } cases[] = {
      {"short text", Bytes({0x06, 3, 'a', 0, 'b'}), "a\uFFFDb\r\n"},
      {"long text", Bytes({0x0C, 2, 0, 0, 0, 0, 0}), "\uFFFD\uFFFD\r\n"},
      {"UTF-16", Bytes({0x12, 2, 0, 0, 0, 0x37, 0x52, 0, 0}), "刷\uFFFD\r\n"},
      {"UTF-8", Bytes({0x14, 3, 0, 0, 0, 0, 0xC3, 0xA9}), "\uFFFDé\r\n"},
      {"in the second line only", Bytes({0x06, 1, 'a', 0x06, 1, 0}), "a\r\n\uFFFD\r\n"},
      {"several, apart and side by side", Bytes({0x06, 5, 0, 'x', 0, 0, 'y'}),
       "\uFFFDx\uFFFD\uFFFDy\r\n"},
  };
  for (const auto& c : cases) {
    EditorWindow window;
    TMemoryStream stream(MemoStream(Name("Lines.Strings") + Bytes({0x01}) + c.lines + Bytes({0})));
    bool standIns = false;
    ReadComponentStream(stream, *window.memo, &standIns);
    EXPECT_EQ(window.memo->Text(), c.text) << c.name;
    EXPECT_TRUE(standIns) << c.name;
  }
  EditorWindow window;
  TMemoryStream stream(MemoStream(Name("Lines.Strings") + Bytes({0x01, 0x06, 1, 'a', 0})));
  // Starts as true, so the check shows that the reader sets the flag to false itself for a text
  // without NULs and does not just leave it alone.
  bool standIns = true;
  ReadComponentStream(stream, *window.memo, &standIns);
  EXPECT_FALSE(standIns);
}

// Lines of every tag and many lengths, some holding a lone CR or LF, so that over several hundred
// kilobytes some value straddles the end of any read buffer and a long list is handed over in
// several parts.
std::string ManyLines(int count) {
  const std::string pieces[] = {"x", "刷新", "F5 刷新", "é", "a\r", "\nb", "😀", ""};
  std::string text;
  for (int i = 0; i < count; ++i) {
    for (int n = 0; n < i % 301; n += 7) text += pieces[(i + n) % 8];
    text += "\r\n";
  }
  return text;
}

// The text must come back unchanged, lone CRs and LFs included, although the reader hands it to
// the control in parts.
TEST(ComponentReader, ALongTextReadsBackLineForLine) {
  std::string text = ManyLines(6000);
  EditorWindow source;
  source.memo->SetText(text);
  std::string bytes = WriteStream(*source.memo);
  // Guards the test's own premise: with a shorter stream, values might no longer straddle the end
  // of a read buffer, and the test would pass without trying that.
  ASSERT_GT(bytes.size(), 256u * 1024);
  source.form.SetName("Source");

  EditorWindow target;
  Read(bytes, *target.memo);
  EXPECT_EQ(target.memo->Text(), text);
  EXPECT_EQ(target.control.LineCount(), source.control.LineCount());
  EXPECT_FALSE(target.control.RepaintHeld());
}

// The lines read before the error may still be waiting to be handed to the control; they must
// arrive there even though the read ends in an exception.
TEST(ComponentReader, ALongLinesRecordThatFailsKeepsEveryLineBeforeTheFailingOne) {
  std::string text = ManyLines(2000);
  EditorWindow source;
  source.memo->SetText(text);
  std::string bytes = WriteStream(*source.memo);
  source.form.SetName("Source");
  // The list's end and the rest of the record, replaced by a line whose count runs past the end.
  std::size_t listEnd = bytes.rfind(Name("ParentFont")) - 1;
  // Makes sure that the byte before the `ParentFont` record really is the zero that ends the list.
  // Should the writer put another record between them, the test stops here instead of cutting the
  // stream at a wrong place.
  ASSERT_EQ(bytes[listEnd], '\0');
  // Tag 0x06 with a count of 9 but only one byte behind it. That "a" must not turn up as a line of
  // its own.
  std::string cut = bytes.substr(0, listEnd) + Bytes({0x06, 9, 'a'});

  EditorWindow target;
  EXPECT_THROW(Read(cut, *target.memo), EReadError);
  EXPECT_EQ(target.memo->Text(), text);
  EXPECT_FALSE(target.control.RepaintHeld());
}

// Run with an ASCII resource name and with one that has an accented letter, so the header has to
// be skipped correctly for both.
TEST(ComponentReader, HeaderFormsAndTrailingBytes) {
  for (std::string_view resourceName : {"TMemo", "TMémo"}) {
    EditorWindow source;
    source.SetLines({"a", "b"});
    TMemoryStream file;
    // The component is written between the two header calls, and the note returned here has to be
    // handed to `EndResourceHeader` afterwards.
    const TResourceHeaderNote note = BeginResourceHeader(file, resourceName);
    WriteComponentStream(file, *source.memo);
    EndResourceHeader(file, note);
    source.form.SetName("Source");

    EditorWindow target;
    // Set to another value than the source has, so that `ssBoth` below must come from the stream.
    target.memo->SetScrollBars(ssNone);
    TMemoryStream stream(file.Bytes() + "trailing bytes");
    SkipResourceHeader(stream);
    ReadComponentStream(stream, *target.memo);
    EXPECT_EQ(target.memo->Text(), "a\r\nb\r\n") << resourceName;
    EXPECT_EQ(target.memo->ScrollBars(), ssBoth) << resourceName;
    // Reading must stop right behind the component's last byte and leave the trailing bytes to the
    // caller.
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(file.Bytes().size())) << resourceName;
  }
}

// The window's form is already called Form1, and names are compared without regard to case, so
// "form1" gets the suffix "_1". The two zero bytes are an empty property list and an empty list of
// children.
TEST(ComponentReader, TheObjectNameIsMadeUniqueAmongTheOpenWindows) {
  EditorWindow window;
  Read("TPF0" + Name("TMemo") + Name("form1") + Bytes({0x00, 0x00}), *window.memo);
  EXPECT_EQ(window.memo->Name(), "form1_1");
  // A window that reads its own name keeps it.
  TMemoryStream stream("TPF0" + Name("TForm") + Name("Form1") + Bytes({0x00, 0x00}));
  ReadComponentStream(stream, window.form);
  EXPECT_EQ(window.form.Name(), "Form1");
}

// Menu items hold menu items: 32 levels are read, one more is refused before the call stack could
// run out.
TEST(ComponentReader, ChildRecordsNestThirtyTwoLevelsDeep) {
  for (auto [levels, taken] : {std::pair{32, true}, {33, false}}) {
    std::string children;
    // Built from the inside out: each round wraps what is there in one more item, so the last
    // round makes the outermost. Names run from N11 upwards, which keeps them apart from each
    // other and from the window's own N1.
    for (int level = levels; level > 0; --level)
      children = Name("TMenuItem") + Name("N" + std::to_string(level + 10)) + Bytes({0x00}) +
                 children + Bytes({0x00});
    EditorWindow window;
    if (taken)
      EXPECT_NO_THROW(Read(MemoStream("", children), *window.memo));
    else
      EXPECT_THROW(Read(MemoStream("", children), *window.memo), EReadError);
  }
}

// An error names the object by its name, or by its class where it has none.
TEST(ComponentReader, AnErrorNamesAnUnnamedObjectByItsClass) {
  // The memo starts out as Memo1, so the message also shows that the empty name from the stream
  // was taken over before the first record was read.
  EditorWindow window;
  try {
    Read("TPF0" + Name("TMemo") + Name("") + Name("Colour") + Ident("clRed") + Bytes({0, 0}),
         *window.memo);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Error reading TMemo.Colour: Property Colour does not exist");
  }
}

// One reference text, with the state of the property before and after the read. Both are needed,
// since an unresolved reference either clears the property or leaves it alone.
struct TReferenceCase {
  const char* text;
  bool before;  // whether PopupMenu held PopupMenu1 before the read
  // Whether `PopupMenu` holds PopupMenu1 after the read; false means that it is null.
  bool after;
};

// When the named window is not open, the property stays as it was, set or null. When the path
// starts from something that is there but leads to no context menu, the property is cleared; those
// cases start with the menu set, so that the clearing can be seen. A path without a window name
// starts at the object being read, which is Memo1. Matching ignores case, and "->" separates like
// a dot.
TEST(ComponentReader, TheContextMenuReferenceIsResolvedThroughTheOpenWindows) {
  for (TReferenceCase c : {TReferenceCase{"Form1.PopupMenu1", false, true},
                           {"form1.popupmenu1", false, true},
                           {"Form1.Owner->PopupMenu1", false, true},
                           {"Form1.Owner.>PopupMenu1", true, false},  // ">" only after "-"
                           {"Form2.PopupMenu1", true, true},          // a window that is not open
                           {"Form2.PopupMenu1", false, false},
                           {"Form1.Nothing", true, false},  // a component Form1 does not own
                           {"Form1.N1", true, false},       // not a context menu
                           {"PopupMenu1", true, false}}) {  // Memo1 owns nothing of that name
    EditorWindow window;
    window.memo->SetPopupMenu(c.before ? window.popupMenu : nullptr);
    Read(MemoStream(Name("PopupMenu") + Ident(c.text)), *window.memo);
    EXPECT_EQ(window.memo->PopupMenu(), c.after ? window.popupMenu : nullptr) << c.text;
  }
}

// Tag 0x0D is the whole value; no bytes follow it.
TEST(ComponentReader, NilClearsAReference) {
  EditorWindow window;
  Read(MemoStream(Name("PopupMenu") + Bytes({0x0D})), *window.memo);
  EXPECT_EQ(window.memo->PopupMenu(), nullptr);
}

// A child record has the same layout as the root without the signature: class, name, properties,
// children. The new item belongs to the memo, which is why it is found through the memo and is
// freed with it.
TEST(ComponentReader, AMenuItemChildIsCreatedForTheEditor) {
  EditorWindow window;
  // Tag 0x03 is followed by two bytes, the low one first: 74 20 is 0x2074.
  std::string child = "" + Name("TMenuItem") + Name("N2") + Name("Caption") + Bytes({0x06}) +
                      Name("Again") + Name("ShortCut") + Bytes({0x03, 0x74, 0x20}) +
                      Bytes({0x00, 0x00});
  Read(MemoStream("", child), *window.memo);
  auto* item = dynamic_cast<TMenuItem*>(window.memo->FindComponent("N2"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption(), "Again");
  EXPECT_EQ(item->ShortCut(), 0x2074);
}

// 90 01 is 0x0190 = 400 and 2F 01 is 0x012F = 303, so height and explicit height end up different,
// as the stream says. The explicit width has no record and no new width to follow, and stays at
// 289.
TEST(ComponentReader, ExplicitBoundsWhileBeingRead) {
  EditorWindow window;
  Read(MemoStream(Name("Height") + Bytes({0x03, 0x90, 0x01}) + Name("ExplicitHeight") +
                  Bytes({0x03, 0x2F, 0x01})),
       *window.memo);
  EXPECT_EQ(window.memo->Height(), 400);
  EXPECT_EQ(window.memo->ExplicitHeight(), 303);
  EXPECT_EQ(window.memo->ExplicitWidth(), 289);
  // A bound read without its explicit record takes the bound itself.
  Read(MemoStream(Name("Width") + Bytes({0x02, 0x40})), *window.memo);
  EXPECT_EQ(window.memo->ExplicitWidth(), 64);
  EXPECT_EQ(window.memo->ExplicitHeight(), 303);
}

// Three properties change, but the edit control is told once, when loading ends. Both loading
// flags must be off afterwards, or later changes would not be shown.
TEST(ComponentReader, SettingsAreShownOnceAtTheEnd) {
  EditorWindow window;
  int before = window.control.SettingsShown();
  Read(MemoStream(Name("ScrollBars") + Ident("ssNone") + Name("Width") + Bytes({0x02, 0x10}) +
                  Name("Font.Height") + Bytes({0x02, 0xF0})),
       *window.memo);
  EXPECT_EQ(window.control.SettingsShown(), before + 1);
  EXPECT_FALSE(window.memo->Loading());
  EXPECT_FALSE(window.memo->Reading());
}

// One failing stream with the error expected for it.
struct TFailureCase {
  const char* what;
  std::string stream;
  // The class name of the exception. It is compared as text because the table mixes several
  // exception classes.
  std::string kind;
  std::string message;
};

// GoogleTest finds this function by its name and the argument's type and uses it to print the
// parameter; without it, a failure would show the raw bytes of the struct.
void PrintTo(const TFailureCase& c, std::ostream* os) {
  *os << c.what;
}

class ReadFailure : public testing::TestWithParam<TFailureCase> {};

// Width 100 first, then the failing record, then a reference that must not be resolved.
std::string Failing(const std::string& records) {
  // 0x64 is 100. The width must be kept after the failure, while the reference waits for the end
  // of the read and so must never be resolved.
  return MemoStream(Name("Width") + Bytes({0x02, 0x64}) + Name("PopupMenu") +
                    Ident("Form1.PopupMenu1") + records);
}

// The same, cut short after `records`.
std::string Cut(const std::string& records) {
  // Takes off both closing zero bytes, so the stream breaks off inside the property list, right
  // behind `records`.
  std::string head = Failing("");
  return head.substr(0, head.size() - 2) + records;
}

// The same with `child` as its one child record.
std::string WithChild(const std::string& child) {
  // Takes off only the zero that ends the list of children, puts the child there and closes the
  // list again.
  std::string head = Failing("");
  return head.substr(0, head.size() - 1) + child + Bytes({0x00});
}

// A failed read must still end properly: both loading flags are off, the control has been told of
// the settings once, and the properties read before the error stay.
TEST_P(ReadFailure, FailsWithItsMessageAndLeavesTheRecordsBefore) {
  const TFailureCase& c = GetParam();
  EditorWindow window;
  // Cleared so that a null afterwards proves that the stored reference was not resolved.
  window.memo->SetPopupMenu(nullptr);
  int shown = window.control.SettingsShown();
  try {
    Read(c.stream, *window.memo);
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.ClassName(), c.kind);
    EXPECT_EQ(error.Message(), c.message);
  }
  EXPECT_FALSE(window.memo->Loading());
  EXPECT_FALSE(window.memo->Reading());
  EXPECT_EQ(window.memo->PopupMenu(), nullptr);
  EXPECT_EQ(window.control.SettingsShown(), shown + 1);
  // The first 30 bytes are the signature (4), class and name (6 each), the `Width` record (8) and
  // part of the next name. Streams that fail in the head have no `Width` record and skip this
  // check.
  if (c.stream.starts_with(Failing("").substr(0, 30))) {
    EXPECT_EQ(window.memo->Width(), 100);
  }
}

// Errors inside a record carry "Error reading", the object and the property path; errors in the
// head, between records or about a child's class keep their plain message. Some values lie just
// past a limit: the tab order bytes 00 00 01 00 are 65536 and the charset bytes 00 01 are 256. The
// huge counts must fail as a short stream. For UTF-16, 0x80000000 units are 2^32 bytes, which
// would wrap to 0 in 32 bits and look like an empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadFailure,
    testing::Values(
        TFailureCase{"cut in the head", "TPF0" + Name("TMemo") + Bytes({0x05, 'M'}), "EReadError",
                     "Stream read error"},
        TFailureCase{"no end of properties", Cut(""), "EReadError", "Stream read error"},
        TFailureCase{"no end of children", Failing("").substr(0, Failing("").size() - 1),
                     "EReadError", "Stream read error"},
        TFailureCase{"invalid name", "TPF0" + Name("TMemo") + Name("1st") + Bytes({0, 0}),
                     "EComponentError", "''1st'' is not a valid component name"},
        TFailureCase{"name taken", "TPF0" + Name("TMemo") + Name("PopupMenu1") + Bytes({0, 0}),
                     "EComponentError", "A component named PopupMenu1 already exists"},
        TFailureCase{"unknown property", Failing(Name("Colour") + Ident("clRed")), "EReadError",
                     "Error reading Memo1.Colour: Property Colour does not exist"},
        TFailureCase{"unknown object", Failing(Name("Fnt.Height") + Bytes({0x02, 1})), "EReadError",
                     "Error reading Memo1.Fnt.Height: Property Fnt.Height does not exist"},
        TFailureCase{"unknown inner property", Failing(Name("Font.Weight") + Bytes({0x02, 1})),
                     "EReadError",
                     "Error reading Memo1.Font.Weight: Property Weight does not exist"},
        TFailureCase{"path through an integer", Failing(Name("Left.X") + Bytes({0x02, 1})),
                     "EReadError", "Error reading Memo1.Left.X: Invalid property path"},
        TFailureCase{"path through a reference", Failing(Name("PopupMenu.Tag") + Bytes({0x02, 1})),
                     "EReadError", "Error reading Memo1.PopupMenu.Tag: Invalid property path"},
        TFailureCase{"text for the font height",
                     Failing(Name("Font.Height") + Bytes({0x06}) + Name("big")), "EReadError",
                     "Error reading Memo1.Font.Height: Invalid property value"},
        TFailureCase{"unknown colour", Failing(Name("Color") + Ident("clPlaid")), "EReadError",
                     "Error reading Memo1.Color: Invalid property value"},
        TFailureCase{"identifier for a type without names", Failing(Name("Tag") + Ident("one")),
                     "EReadError", "Error reading Memo1.Tag: Invalid property value"},
        TFailureCase{"unknown enumeration identifier", Failing(Name("Align") + Ident("alMiddle")),
                     "EReadError", "Error reading Memo1.Align: Invalid property value"},
        TFailureCase{"Null for an enumeration", Failing(Name("Align") + Bytes({0x00})),
                     "EReadError", "Error reading Memo1.Align: Invalid property value"},
        TFailureCase{"unknown set member",
                     Failing(Name("Font.Style") + Bytes({0x0B}) + Name("fsShadow") +
                             Name("fsBold") + Bytes({0x00})),
                     "EReadError", "Error reading Memo1.Font.Style: Invalid property value"},
        TFailureCase{"tab order out of range",
                     Failing(Name("TabOrder") + Bytes({0x04, 0, 0, 1, 0})), "EReadError",
                     "Error reading Memo1.TabOrder: Invalid property value"},
        TFailureCase{"charset out of range", Failing(Name("Font.Charset") + Bytes({0x03, 0, 1})),
                     "EReadError", "Error reading Memo1.Font.Charset: Invalid property value"},
        TFailureCase{"a handler", Failing(Name("OnClick") + Ident("N1Click")), "EReadError",
                     "Error reading Memo1.OnClick: Invalid property value"},
        TFailureCase{"a value for a whole object", Failing(Name("Font") + Bytes({0x0D})),
                     "EReadError", "Error reading Memo1.Font: Invalid property value"},
        TFailureCase{"lines not a list", Failing(Name("Lines.Strings") + Bytes({0x06, 1, 'a'})),
                     "EReadError", "Error reading Memo1.Lines.Strings: Invalid property value"},
        TFailureCase{"a number among the lines",
                     Failing(Name("Lines.Strings") + Bytes({0x01, 0x06, 1, 'a', 0x02, 7, 0x00})),
                     "EReadError", "Error reading Memo1.Lines.Strings: Invalid property value"},
        TFailureCase{"IsControl not a Boolean", Failing(Name("IsControl") + Bytes({0x02, 1})),
                     "EReadError", "Error reading Memo1.IsControl: Invalid property value"},
        TFailureCase{"design size not a list", Failing(Name("DesignSize") + Bytes({0x02, 1})),
                     "EReadError", "Error reading Memo1.DesignSize: Invalid property value"},
        TFailureCase{"cut inside a value", Cut(Name("Height") + Bytes({0x03, 0x2F})), "EReadError",
                     "Error reading Memo1.Height: Stream read error"},
        TFailureCase{"text count past the end",
                     Failing(Name("Hint") + Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})),
                     "EReadError", "Error reading Memo1.Hint: Stream read error"},
        TFailureCase{"UTF-16 count past the end",
                     Failing(Name("Hint") + Bytes({0x12, 0x00, 0x00, 0x00, 0x80, 'a', 0})),
                     "EReadError", "Error reading Memo1.Hint: Stream read error"},
        TFailureCase{"UTF-8 count past the end",
                     Cut(Name("Hint") + Bytes({0x14, 0x03, 0x00, 0x00, 0x00, 'a'})), "EReadError",
                     "Error reading Memo1.Hint: Stream read error"},
        TFailureCase{"binary count past the end while skipping",
                     Failing(Name("Data") + Bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xFF})), "EReadError",
                     "Error reading Memo1.Data: Stream read error"},
        TFailureCase{"short text past the end while skipping",
                     Failing(Name("Data") + Bytes({0x06, 0x10, 'a'})), "EReadError",
                     "Error reading Memo1.Data: Stream read error"},
        TFailureCase{"list without its end while skipping",
                     Failing(Name("Data") + Bytes({0x01, 0x01, 0x01, 0x0E, 0x01, 0x02, 7})),
                     "EReadError", "Error reading Memo1.Data: Stream read error"},
        TFailureCase{"unregistered child class",
                     WithChild(Name("TButton") + Name("Button1") + Bytes({0, 0})), "EClassNotFound",
                     "Class TButton not found"},
        TFailureCase{"inherited child not owned",
                     WithChild(Bytes({0xF1}) + Name("TMenuItem") + Name("N9") + Bytes({0, 0})),
                     "EReadError", "Ancestor for 'N9' not found"}),
    CaseName);

// The third line announces nine UTF-16 units, 18 bytes, but only the two closing zeros follow. The
// two complete lines stay, and the repaint hold is released although an exception is thrown.
TEST(ComponentReader, ALinesRecordThatFailsPartWayKeepsTheLinesSoFar) {
  EditorWindow window;
  EXPECT_THROW(Read(MemoStream(Name("Lines.Strings") +
                               Bytes({0x01, 0x06, 1, 'a', 0x06, 1, 'b', 0x12, 9, 0, 0, 0})),
                    *window.memo),
               EReadError);
  EXPECT_EQ(window.memo->Text(), "a\r\nb\r\n");
  EXPECT_FALSE(window.control.RepaintHeld());
}

// The failed read left the width at 100, so it is set back to 289 and the menu is set again. After
// that the output must equal the usual stream, which it could not if a loading state or a
// half-read font height were left behind.
TEST(ComponentReader, AfterAFailedReadTheEditorIsWrittenAsUsual) {
  EditorWindow window;
  window.memo->Lines().Clear();
  EXPECT_THROW(Read(Failing(Name("Font.Height") + Bytes({0x06}) + Name("big")), *window.memo),
               EReadError);
  window.memo->SetWidth(289);
  window.memo->SetPopupMenu(window.popupMenu);
  EXPECT_EQ(WriteStream(*window.memo), EditorStream());
}

// The signature is checked before loading begins. So, unlike in the `ReadFailure` cases, the name
// stays and the control is not told of any settings.
TEST(ComponentReader, AStreamWithoutItsSignatureChangesNothing) {
  EditorWindow window;
  int shown = window.control.SettingsShown();
  try {
    Read("TPF1" + Name("TMemo") + Name("Other") + Bytes({0, 0}), *window.memo);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Invalid stream format");
  }
  EXPECT_EQ(window.memo->Name(), "Memo1");
  EXPECT_EQ(window.control.SettingsShown(), shown);
}

// Nothing at all, a component signature without a header, a beginning cut off after three bytes,
// and forty zero bytes. Those that are too short must also give `EInvalidImage` and not a stream
// read error.
TEST(ComponentReader, HeadersOfNeitherFormAreRefused) {
  for (const std::string& bytes :
       {std::string(), std::string("TPF0"), Bytes({0xFF, 0x0B, 0x00}), std::string(40, '\0')}) {
    TMemoryStream stream(bytes);
    try {
      SkipResourceHeader(stream);
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const EInvalidImage& error) {
      EXPECT_EQ(error.Message(), "Invalid stream format");
    }
  }
}

// The header check throws before the component reader is called, so the memo is not touched.
TEST(ComponentReader, AnEmptyFileChangesNothing) {
  EditorWindow window;
  EXPECT_THROW(ReadFile("", *window.memo), EInvalidImage);
  EXPECT_EQ(window.memo->Text(), "Memo1\r\n");
}

}  // namespace
