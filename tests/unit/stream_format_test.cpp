// The component stream's values at the edges of their forms: each integer size, each string tag,
// sets, identifiers, the child record's prefixes and references to components of every owner.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "components/popup_menu.h"
#include "components/text_encoding.h"
#include "editor_fixture.h"
#include "persistence/component_reader.h"
#include "persistence/memory_stream.h"
#include "persistence/stream_errors.h"
#include "persistence/value_reader.h"
#include "persistence/value_writer.h"

namespace {

// What `write` puts into a stream.
template <class Write>
std::string Written(Write write) {
  TMemoryStream stream;
  TValueWriter writer(stream);
  write(writer);
  writer.Flush();
  return stream.Bytes();
}

TEST(StreamFormat, EachIntegerTakesTheShortestTagAndReadsBack) {
  constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t value;
    std::string bytes;
  } cases[] = {
      {0, Bytes({0x02, 0x00})},
      {-1, Bytes({0x02, 0xFF})},
      {127, Bytes({0x02, 0x7F})},
      {-128, Bytes({0x02, 0x80})},
      {128, Bytes({0x03, 0x80, 0x00})},
      {-129, Bytes({0x03, 0x7F, 0xFF})},
      {32767, Bytes({0x03, 0xFF, 0x7F})},
      {-32768, Bytes({0x03, 0x00, 0x80})},
      {32768, Bytes({0x04, 0x00, 0x80, 0x00, 0x00})},
      {-32769, Bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF})},
      {Max32, Bytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F})},
      {Min32, Bytes({0x04, 0x00, 0x00, 0x00, 0x80})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](TValueWriter& out) { out.WriteInteger(c.value); }), c.bytes) << c.value;
    TMemoryStream stream(c.bytes);
    EXPECT_EQ(TValueReader(stream).ReadInteger(), c.value) << c.value;
  }
}

// ASCII as ANSI text with the shorter count while it fits; other text as UTF-16 while that is no
// longer than UTF-8, and ill-formed UTF-8 repaired first.
TEST(StreamFormat, EachStringTakesItsTag) {
  const std::string ascii255(255, 'a');
  const std::string ascii256(256, 'a');
  const struct {
    const char* what;
    std::string text;
    std::string bytes;
  } cases[] = {
      {"255 ASCII bytes", ascii255, Bytes({0x06, 0xFF}) + ascii255},
      {"256 ASCII bytes", ascii256, Bytes({0x0C, 0x00, 0x01, 0x00, 0x00}) + ascii256},
      {"as long in UTF-8 as in UTF-16", "\xC3\xA9", Bytes({0x12, 1, 0, 0, 0, 0xE9, 0x00})},
      {"longer in UTF-8", "\xE5\x88\xB7", Bytes({0x12, 1, 0, 0, 0, 0x37, 0x52})},
      {"shorter in UTF-8", "a\xC3\xA9", Bytes({0x14, 3, 0, 0, 0, 'a', 0xC3, 0xA9})},
      {"ill-formed", "a\xFF", Bytes({0x12, 2, 0, 0, 0, 'a', 0, 0xFD, 0xFF})},
      {"empty", "", Bytes({0x12, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](TValueWriter& out) { out.WriteString(c.text); }), c.bytes) << c.what;
    TMemoryStream stream(c.bytes);
    EXPECT_EQ(TValueReader(stream).ReadString(), RepairUtf8(c.text)) << c.what;
  }
}

TEST(StreamFormat, TheFourNamedIdentifiersTakeTheirTagsInAnyLetterCase) {
  const struct {
    const char* ident;
    std::string bytes;
  } cases[] = {
      {"false", Bytes({0x08})},
      {"TRUE", Bytes({0x09})},
      {"null", Bytes({0x00})},
      {"NIL", Bytes({0x0D})},
      {"Nils", Bytes({0x07}) + Name("Nils")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Written([&](TValueWriter& out) { out.WriteIdent(c.ident); }), c.bytes) << c.ident;
}

// A set type of 32 members: the first and the last bit both count.
constexpr std::string_view Members[32] = {"m0",  "m1",  "m2",  "m3",  "m4",  "m5",  "m6",  "m7",
                                          "m8",  "m9",  "m10", "m11", "m12", "m13", "m14", "m15",
                                          "m16", "m17", "m18", "m19", "m20", "m21", "m22", "m23",
                                          "m24", "m25", "m26", "m27", "m28", "m29", "m30", "m31"};
const TTypeInfo MembersType{Members};

TEST(StreamFormat, ASetsFirstAndLastMembersReadBack) {
  for (std::uint32_t bits : {0x00000001u, 0x80000000u, 0x80000001u, 0u}) {
    const std::string bytes = Written([&](TValueWriter& out) { out.WriteSet(bits, MembersType); });
    TMemoryStream stream(bytes);
    EXPECT_EQ(TValueReader(stream).ReadSet(MembersType), bits) << bits;
  }
  EXPECT_EQ(Written([](TValueWriter& out) { out.WriteSet(0x80000001u, MembersType); }),
            Bytes({0x0B}) + Name("m0") + Name("m31") + Bytes({0x00}));
}

TEST(StreamFormat, OnlyTheSignatureStartsAStream) {
  for (const char* start : {"TPF0", "TPF1", "tpf0"}) {
    TMemoryStream stream(start);
    TValueReader reader(stream);
    if (std::string_view(start) == "TPF0")
      EXPECT_NO_THROW(reader.ReadSignature());
    else
      EXPECT_THROW(reader.ReadSignature(), EReadError) << start;
  }
}

// A stream for Memo1 with the given property records and children.
std::string MemoStream(const std::string& records, const std::string& children = "") {
  return "TPF0" + Name("TMemo") + Name("Memo1") + records + Bytes({0x00}) + children +
         Bytes({0x00});
}

// A value at each end of a property's range is taken, one past it refused.
TEST(StreamFormat, AValueAtEachEndOfItsRangeIsTakenAndOnePastIsRefused) {
  const struct {
    const char* property;
    std::string value;
    bool taken;
  } cases[] = {
      {"TabOrder", Bytes({0x03, 0xFF, 0x7F}), true},               // 32767
      {"TabOrder", Bytes({0x04, 0x00, 0x80, 0x00, 0x00}), false},  // 32768
      {"TabOrder", Bytes({0x02, 0xFF}), true},                     // -1
      {"TabOrder", Bytes({0x02, 0xFE}), false},                    // -2
      {"Font.Charset", Bytes({0x03, 0xFF, 0x00}), true},           // 255
      {"Font.Charset", Bytes({0x03, 0x00, 0x01}), false},          // 256
      {"Constraints.MinWidth", Bytes({0x02, 0x00}), true},         // 0
      {"Constraints.MinWidth", Bytes({0x02, 0xFF}), false},        // -1
      {"Cursor", Bytes({0x03, 0x00, 0x80}), true},                 // -32768
      {"Cursor", Bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF}), false},    // -32769
  };
  for (const auto& c : cases) {
    EditorWindow window;
    TMemoryStream stream(MemoStream(Name(c.property) + c.value));
    if (c.taken)
      EXPECT_NO_THROW(ReadComponentStream(stream, *window.memo)) << c.property;
    else
      EXPECT_THROW(ReadComponentStream(stream, *window.memo), EReadError) << c.property;
  }
  // A menu item's shortcut goes up to 65535, past the 16-bit integers.
  for (auto [value, taken] : {std::pair{Bytes({0x04, 0xFF, 0xFF, 0x00, 0x00}), true},
                              std::pair{Bytes({0x04, 0x00, 0x00, 0x01, 0x00}), false}}) {
    EditorWindow window;
    TMemoryStream stream(MemoStream(
        "", Name("TMenuItem") + Name("N2") + Name("ShortCut") + value + Bytes({0x00, 0x00})));
    if (taken)
      EXPECT_NO_THROW(ReadComponentStream(stream, *window.memo));
    else
      EXPECT_THROW(ReadComponentStream(stream, *window.memo), EReadError);
  }
}

// A child record may start with a prefix byte F0 to FF: flag 1 names a component that exists
// already, flag 2 is followed by the child's position, which is read and left.
TEST(StreamFormat, TheChildRecordsPrefixes) {
  const struct {
    const char* what;
    std::string prefix;
    const char* className;
    const char* name;
    bool created;
  } cases[] = {
      {"no prefix", "", "TMenuItem", "N7", true},
      {"the class in small letters", "", "tmenuitem", "N7", true},
      {"a prefix without flags", Bytes({0xF0}), "TMenuItem", "N7", true},
      {"a position", Bytes({0xF2, 0x03, 0x10, 0x27}), "TMenuItem", "N7", true},
      {"inherited", Bytes({0xF1}), "TMenuItem", "N5", false},
      {"inherited, with a position", Bytes({0xF3, 0x02, 0x05}), "TMenuItem", "N5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorWindow window;
    auto* existing = new TMenuItem(window.memo);
    existing->SetName("N5");
    const int before = window.memo->ComponentCount();
    TMemoryStream stream(MemoStream("", c.prefix + Name(c.className) + Name(c.name) +
                                            Name("Caption") + Bytes({0x06}) + Name("Read") +
                                            Bytes({0x00, 0x00})));
    ReadComponentStream(stream, *window.memo);
    auto* item = dynamic_cast<TMenuItem*>(window.memo->FindComponent(c.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Read");
    EXPECT_EQ(window.memo->ComponentCount(), before + (c.created ? 1 : 0));
    EXPECT_EQ(stream.Position(), stream.Size());
  }
}

// Each Boolean of the editor at the value that is not its default is written as that value's tag
// and read back; at its default it is left out.
TEST(StreamFormat, EachBooleanOffItsDefaultIsStoredAsItsTag) {
  const std::pair<const char*, bool> defaults[] = {
      {"AlignWithMargins", false}, {"ParentCustomHint", true},
      {"TabStop", true},           {"Enabled", true},
      {"HideSelection", true},     {"OEMConvert", false},
      {"ParentBiDiMode", true},    {"ParentColor", false},
      {"ParentCtl3D", true},       {"ParentDoubleBuffered", true},
      {"ParentFont", true},        {"ParentShowHint", true},
      {"ReadOnly", false},         {"Visible", true},
      {"WantReturns", true},       {"WantTabs", false},
      {"WordWrap", true},
  };
  for (auto [name, byDefault] : defaults) {
    SCOPED_TRACE(name);
    EditorWindow window;
    const TPropertyInfo* row = window.memo->PublishedProperties().Find(name);
    ASSERT_NE(row, nullptr);
    const auto& access = std::get<TEnumerationAccess>(row->access);
    access.set(*window.memo, byDefault);
    EXPECT_EQ(WriteStream(*window.memo).find(Name(name)), std::string::npos);
    access.set(*window.memo, !byDefault);
    const std::string bytes = WriteStream(*window.memo);
    EXPECT_NE(bytes.find(Name(name) + Bytes({byDefault ? 0x08 : 0x09})), std::string::npos);

    EditorWindow next;
    access.set(*next.memo, byDefault);
    TMemoryStream stream(bytes);
    ReadComponentStream(stream, *next.memo);
    EXPECT_EQ(access.get(*next.memo), !byDefault);
  }
}

// A colour with a name is stored by its name, spelt as the format spells it.
TEST(StreamFormat, NamedColoursAreStoredByTheirNames) {
  for (auto [colour, name] : {std::pair{clWindowText, "clWindowText"},
                              {clBtnFace, "clBtnFace"},
                              {clMaroon, "clMaroon"},
                              {clNone, "clNone"},
                              {clDefault, "clDefault"},
                              {clMenuBar, "clMenuBar"}}) {
    EditorWindow window;
    window.memo->Font().SetColor(colour);
    EXPECT_NE(WriteStream(*window.memo).find(Name("Font.Color") + Bytes({0x07}) + Name(name)),
              std::string::npos)
        << name;
  }
}

// A colour stored as its number reads as the colour of that number, which is then written by its
// name: the system's colours are numbers with the high byte FF.
TEST(StreamFormat, AColourStoredAsANumberIsWrittenBackByItsName) {
  for (auto [number, name] : {std::pair{Bytes({0x04, 0x0F, 0x00, 0x00, 0xFF}), "clBtnFace"},
                              {Bytes({0x04, 0x08, 0x00, 0x00, 0xFF}), "clWindowText"},
                              {Bytes({0x03, 0x80, 0x00}), "clMaroon"}}) {
    EditorWindow window;
    TMemoryStream stream(MemoStream(Name("Font.Color") + number));
    ReadComponentStream(stream, *window.memo);
    EXPECT_NE(WriteStream(*window.memo).find(Name("Font.Color") + Bytes({0x07}) + Name(name)),
              std::string::npos)
        << name;
  }
}

// How the editor's stream names its context menu, by who owns the menu.
TEST(StreamFormat, AReferenceIsNamedByItsOwner) {
  enum TOwner { Editor, Window, OwnedByTheEditor, Nobody, Unnamed };
  const struct {
    const char* what;
    TOwner owner;
    const char* menuName;
    std::string record;  // none: the reference is not written
  } cases[] = {
      {"the editor", Editor, "Menu", Name("PopupMenu") + Bytes({0x07}) + Name("Menu")},
      {"the window", Window, "Menu", Name("PopupMenu") + Bytes({0x07}) + Name("Form1.Menu")},
      {"a component of the editor's", OwnedByTheEditor, "Menu",
       Name("PopupMenu") + Bytes({0x07}) + Name("Holder.Menu")},
      {"nobody", Nobody, "Menu", Name("PopupMenu") + Bytes({0x07}) + Name("Menu.Owner")},
      {"an unnamed component", Unnamed, "Menu",
       Name("PopupMenu") + Bytes({0x07}) + Name("Menu.Owner")},
      {"the window, the menu unnamed", Window, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorWindow window;
    TComponent* owner = nullptr;
    std::unique_ptr<TComponent> unowned;
    switch (c.owner) {
      case Editor:
        owner = window.memo;
        break;
      case Window:
        owner = &window.form;
        break;
      case OwnedByTheEditor:
        owner = new TMenuItem(window.memo);
        owner->SetName("Holder");
        break;
      case Nobody:
        break;
      case Unnamed:
        owner = new TMenuItem(&window.form);
        break;
    }
    auto* menu = new TPopupMenu(owner);
    if (!owner) unowned.reset(menu);
    menu->SetName(c.menuName);
    window.memo->SetPopupMenu(menu);
    const std::string bytes = WriteStream(*window.memo);
    if (c.record.empty()) {
      EXPECT_EQ(bytes.find(Name("PopupMenu")), std::string::npos);
    } else {
      EXPECT_NE(bytes.find(c.record), std::string::npos);
    }
    window.memo->SetPopupMenu(nullptr);
  }
}

}  // namespace
