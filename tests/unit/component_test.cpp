/*
 * Checks the component model underneath the editor: names and ownership, the list of open windows,
 * fonts, the bounds and parent settings of controls, and the memo's text. The memo is used with an
 * in-memory edit control, which stands where the real widget would be and counts how often it is
 * told of changed settings. Many tests compare that count before and after a call, so what matters
 * there is the difference and not the number itself. Components created with `new` are left to
 * their owner to free unless the test deletes them itself.
 */
#include "components/component.h"

#include <gtest/gtest.h>

#include "components/component_errors.h"
#include "components/same_text.h"
#include "editor_fixture.h"

namespace {

// A name starts with a letter or an underscore and goes on with letters, digits or underscores;
// letters outside ASCII count as letters. The lone byte FF is refused because it is not valid
// UTF-8. The message puts two single quotes on either side of the name.
TEST(Component, NameRule) {
  for (const char* valid : {"Memo1", "_x", "名前1", "Ärger_2"}) {
    TComponent c(nullptr);
    EXPECT_NO_THROW(c.SetName(valid)) << valid;
    EXPECT_EQ(c.Name(), valid);
  }
  for (const char* invalid : {"1st", "a b", "a.b", "a-b", "\xFF"}) {
    TComponent c(nullptr);
    try {
      c.SetName(invalid);
      ADD_FAILURE() << invalid;
    } catch (const EComponentError& error) {
      EXPECT_EQ(error.Message(), "''" + std::string(invalid) + "'' is not a valid component name");
    }
  }
}

// An empty name names no component, though unnamed ones are there.
TEST(Component, AnEmptyNameFindsNothing) {
  TForm form(nullptr);
  new TMenuItem(&form);
  // Makes sure that an unnamed component is there; otherwise the search would find nothing for the
  // wrong reason.
  ASSERT_EQ(form.ComponentCount(), 1);
  EXPECT_EQ(form.FindComponent(""), nullptr);
}

TEST(Component, NamesAreUniqueAmongTheOwnersComponentsWithoutRegardToCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Memo1");
  // The refused name must not stick to `b`, or the search below could find two components. The
  // next call shows that the check for duplicates leaves out the component being renamed.
  EXPECT_THROW(b->SetName("MEMO1"), EComponentError);
  a->SetName("memo1");  // its own name in another case
  EXPECT_EQ(owner.FindComponent("MeMo1"), a);
  EXPECT_EQ(owner.FindComponent("Memo2"), nullptr);
}

// The owner counts only what it owns directly: `a` and the last component make 2, and the one
// owned by `a` is not among them. Deleting `a` frees that one too and takes `a` off the owner's
// list; if it stayed there, the owner would free it a second time.
TEST(Component, TheOwnerFreesWhatItOwnsAndAFreedComponentLeavesItsOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  new TComponent(a);
  new TComponent(&owner);
  EXPECT_EQ(owner.ComponentCount(), 2);
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// The item goes first, while its menu still exists. Each deletion must clear the pointer that the
// other side holds, or the menu or the memo would be left pointing at freed memory.
TEST(Component, AFreedContextMenuLeavesTheMemoAndTheMenuItemLeavesTheMenu) {
  EditorWindow window;
  delete window.item;
  EXPECT_EQ(window.popupMenu->Count(), 0);
  delete window.popupMenu;
  EXPECT_EQ(window.memo->PopupMenu(), nullptr);
}

// Names and identifiers match without regard to the case of ASCII letters, and only of those.
TEST(SameText, IgnoresTheCaseOfAsciiLettersAlone) {
  // Upper and lower case letters differ by 0x20 in ASCII, but so do "[" (5B) and "{" (7B), "@"
  // (40) and "`" (60), and the last bytes of "é" (A9) and "É" (89). A comparison that ignored that
  // bit in every byte would take these pairs for equal. The last row is a text and its own
  // beginning.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"crSizeAll", "CRSIZEALL", true}, {"Az", "aZ", true},   {"[", "{", false}, {"@", "`", false},
      {"\xC3\xA9", "\xC3\x89", false},  {"ab", "abc", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(Screen, FindsOpenWindowsWithoutRegardToCase) {
  EditorWindow window;
  EXPECT_EQ(Screen().FindForm("FORM1"), &window.form);
  {
    // Lives only in this block, so the search after it shows that a destroyed form leaves the list
    // of open windows.
    TForm other(nullptr);
    other.SetName("Form2");
    EXPECT_EQ(Screen().FindForm("form2"), &other);
  }
  EXPECT_EQ(Screen().FindForm("Form2"), nullptr);
}

// The height is minus points * ppi / 72, rounded to the nearest: 10 points at 120 are 16.67 and
// give -17, at 96 they are 13.33 and give -13. The way back must round as well: 13 * 72 / 96 is
// 9.75, which has to read as 10 points.
TEST(Font, SizeAndHeightAtThePixelsPerInch) {
  for (auto [ppi, points, height] :
       {std::tuple{96, 10, -13}, {120, 10, -17}, {144, 10, -20}, {96, 9, -12}, {72, 10, -10}}) {
    Screen().SetPixelsPerInch(ppi);
    TFont font;
    font.SetSize(points);
    EXPECT_EQ(font.Height(), height) << ppi << " " << points;
    EXPECT_EQ(font.Size(), points) << ppi << " " << points;
  }
  // The resolution belongs to the one shared screen, so it is set back for the tests that run
  // after this one.
  Screen().SetPixelsPerInch(96);
}

// Each of the font's settings counts for its equality and is taken by Assign, which tells of the
// change once; the same value again tells of nothing.
TEST(Font, AssignTakesEverySettingAndEqualityHoldsEach) {
  const struct {
    const char* what;
    void (*change)(TFont&);
  } cases[] = {
      {"name", [](TFont& f) { f.SetName("Verdana"); }},
      {"height", [](TFont& f) { f.SetHeight(-20); }},
      {"colour", [](TFont& f) { f.SetColor(clRed); }},
      {"style", [](TFont& f) { f.SetStyle({fsBold}); }},
      {"pitch", [](TFont& f) { f.SetPitch(fpFixed); }},
      {"charset", [](TFont& f) { f.SetCharset(SYMBOL_CHARSET); }},
      {"orientation", [](TFont& f) { f.SetOrientation(900); }},
  };
  for (const auto& c : cases) {
    TFont changed;
    c.change(changed);
    TFont font;
    // Also proves that the change differs from the font's default; with the default value, the
    // checks below would prove nothing.
    EXPECT_FALSE(font == changed) << c.what;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.Assign(changed);
    EXPECT_TRUE(font == changed) << c.what;
    EXPECT_EQ(changes, 1) << c.what;
    // The same value again, alone or by Assign, is no change.
    c.change(font);
    font.Assign(changed);
    EXPECT_EQ(changes, 1) << c.what;
  }
}

TEST(Control, FontAndColourFollowTheParentUntilChanged) {
  EditorWindow window;
  TMemo& memo = *window.memo;
  memo.SetParentFont(true);
  EXPECT_EQ(memo.Font(), window.form.Font());
  window.form.Font().SetHeight(-15);
  EXPECT_EQ(memo.Font().Height(), -15);
  EXPECT_TRUE(memo.ParentFont());
  // A change to one part of the font ends the following of the parent for all of it: the height
  // stays at -15 when the form's goes to -20.
  memo.Font().SetColor(clRed);
  EXPECT_FALSE(memo.ParentFont());
  window.form.Font().SetHeight(-20);
  EXPECT_EQ(memo.Font().Height(), -15);

  EXPECT_FALSE(memo.ParentColor());
  EXPECT_EQ(memo.Color(), clWindow);
  memo.SetParentColor(true);
  EXPECT_EQ(memo.Color(), clBtnFace);
  // The memo already shows this colour through its parent. Setting it directly must still end the
  // following, although the colour itself does not change.
  memo.SetColor(clBtnFace);
  EXPECT_FALSE(memo.ParentColor());
}

// `SetBoundsByAlign` leaves the explicit bounds alone, so the explicit height stays at 40 while
// the height is 90. A direct change of the left edge then takes over all four bounds, not just the
// left one: 5, 0, 30, 90.
TEST(Control, ExplicitBoundsFollowDirectChangesOnly) {
  TMemoryEditControl control;
  TMemo memo(nullptr, control);
  memo.SetBounds(1, 2, 30, 40);
  memo.SetBoundsByAlign(0, 0, 30, 90);
  EXPECT_EQ(memo.Height(), 90);
  EXPECT_EQ(memo.ExplicitHeight(), 40);
  memo.SetLeft(5);
  EXPECT_EQ(std::tuple(memo.ExplicitLeft(), memo.ExplicitTop(), memo.ExplicitWidth(),
                       memo.ExplicitHeight()),
            std::tuple(5, 0, 30, 90));
}

// An aligned control is anchored at every side but the one opposite its alignment, `alClient` at
// all four. The same memo is used throughout, so `alNone` at the end must go back to left and top
// after `alClient`.
TEST(Control, AlignmentSetsItsAnchors) {
  TMemoryEditControl control;
  TMemo memo(nullptr, control);
  for (auto [align, anchors] : {std::pair{alTop, TAnchors{akLeft, akTop, akRight}},
                                {alBottom, TAnchors{akLeft, akRight, akBottom}},
                                {alLeft, TAnchors{akLeft, akTop, akBottom}},
                                {alRight, TAnchors{akRight, akTop, akBottom}},
                                {alClient, TAnchors{akLeft, akTop, akRight, akBottom}},
                                {alNone, TAnchors{akLeft, akTop}}}) {
    memo.SetAlign(align);
    EXPECT_EQ(memo.Anchors(), anchors) << align;
  }
}

// The edit control is told of a change of the bounds, and only of a change: the same bounds again,
// by the alignment or directly, tell it nothing.
TEST(Control, OnlyBoundsThatDifferAreShown) {
  TMemoryEditControl control;
  TMemo memo(nullptr, control);
  memo.SetBounds(1, 2, 30, 40);
  // The rows build on one another, as the memo keeps its bounds from row to row; `shown` holds for
  // the step from the row before, so their order matters.
  const struct {
    const char* what;
    int left, top, width, height;
    bool shown;
  } cases[] = {
      {"the same", 1, 2, 30, 40, false},      {"another left", 2, 2, 30, 40, true},
      {"another top", 2, 3, 30, 40, true},    {"another width", 2, 3, 31, 40, true},
      {"another height", 2, 3, 31, 41, true}, {"the same again", 2, 3, 31, 41, false},
  };
  for (const auto& c : cases) {
    // The direct call comes first and makes the change. The aligned call then brings the same
    // bounds again, so it is expected to show nothing in any row.
    for (bool byAlign : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (byAlign ? ", by the alignment" : ", directly"));
      const int shown = control.SettingsShown();
      if (byAlign)
        memo.SetBoundsByAlign(c.left, c.top, c.width, c.height);
      else
        memo.SetBounds(c.left, c.top, c.width, c.height);
      EXPECT_EQ(std::tuple(memo.Left(), memo.Top(), memo.Width(), memo.Height()),
                std::tuple(c.left, c.top, c.width, c.height));
      EXPECT_EQ(control.SettingsShown() - shown, c.shown && !byAlign ? 1 : 0);
    }
  }
}

// Wrapping, font name and bounds are three changes, and repeating the wrapping adds none. The two
// changes made while loading are held back and shown together by `Loaded`, which makes the fourth.
TEST(Memo, EveryChangeOfASettingIsShownButNotWhileLoading) {
  EditorWindow window;
  int shown = window.control.SettingsShown();
  window.memo->SetWordWrap(false);
  window.memo->Font().SetName("Courier");
  window.memo->SetBoundsByAlign(0, 0, 289, 250);
  window.memo->SetWordWrap(false);  // no change
  EXPECT_EQ(window.control.SettingsShown(), shown + 3);
  window.memo->BeginLoading();
  window.memo->SetReadOnly(true);
  window.memo->SetScrollBars(ssNone);
  EXPECT_EQ(window.control.SettingsShown(), shown + 3);
  window.memo->Loaded();
  EXPECT_EQ(window.control.SettingsShown(), shown + 4);
}

TEST(Memo, LinesOverTheEditControl) {
  TMemoryEditControl control;
  TMemo memo(nullptr, control);
  EXPECT_EQ(memo.Lines().Count(), 0);
  // The text ends in an open line. `Add` has to close it first, or the result would be
  // "typedadded".
  memo.SetText("typed");  // no final line break
  memo.Lines().Add("added");
  EXPECT_EQ(memo.Text(), "typed\r\nadded\r\n");
  EXPECT_EQ(memo.Lines().Count(), 2);
  EXPECT_EQ(memo.Lines()[1], "added");
  memo.Lines().Clear();
  EXPECT_EQ(memo.Text(), "");
}

// Updates nest: the screen waits for the outermost one's end.
TEST(Memo, NestedUpdatesHoldTheRepaintUntilTheOutermostEnds) {
  TMemoryEditControl control;
  TMemo memo(nullptr, control);
  // Three begins against two ends: a plain flag, or a count that stopped at one, would let the
  // repaint go too early.
  memo.Lines().BeginUpdate();
  memo.Lines().BeginUpdate();
  memo.Lines().BeginUpdate();
  memo.Lines().EndUpdate();
  memo.Lines().EndUpdate();
  EXPECT_TRUE(control.RepaintHeld());
  memo.Lines().EndUpdate();
  EXPECT_FALSE(control.RepaintHeld());
}

TEST(MemoryEditControl, LinesSplitAtCrLfAlsoAcrossAppends) {
  TMemoryEditControl control;
  // The CR at the end of the first text and the LF at the start of the next form one line break,
  // so the control must look at the join. A CR or LF alone is part of the line.
  control.SetText("a\r");
  control.Append("\nb\rc\n\r\n");
  // The control counts the empty line behind the final break as its third, while the memo's
  // `Lines().Count()` in the test above leaves such a line out.
  ASSERT_EQ(control.LineCount(), 3);
  EXPECT_EQ(control.Line(0), "a");
  EXPECT_EQ(control.Line(1), "b\rc\n");
  EXPECT_EQ(control.Line(2), "");
}

}  // namespace
