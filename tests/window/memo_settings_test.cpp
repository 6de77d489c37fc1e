/*
 * Drives a memo's settings and checks what they do to the editor behind it. One group of tests
 * works on a memo and its edit control directly: it sets a property, then types, sets or appends
 * text and reads back the control's text or the state of its GTK widgets. The other group goes
 * through the main window and polls with a time limit, because layout, fonts and pixels change
 * only as the main loop runs. The case tables reuse one memo for all rows, so each row sets
 * everything that its expectation depends on. The colour conversion is tested without a fixture.
 */
#include <X11/keysym.h>

#include "components/line_breaks.h"
#include "components/memo.h"
#include "tests/window/edit_control_fixture.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/rendered_pixels.h"
#include "widgets/color_view.h"
#include "widgets/editor/gtk_edit_control.h"

namespace {

class MemoSettingsTest : public TEditControlFixture {};

}  // namespace

TEST_F(MemoSettingsTest, TypingAndPastingStopAtMaxLengthInUtf16CodeUnits) {
  struct TCase {
    int maxLength;
    const char* before;
    const char* typed;
    const char* after;
  };
  // In the second row "a" takes one unit and the break two, so "b" and "c" fill the five and "def"
  // is dropped. In the third, three units are held and a break would make five, so none of it goes
  // in. A limit of 0 means no limit.
  const TCase cases[] = {
      {5, "abc", "defg", "abcde"},
      // A line break is two code units, and never cut in half.
      {5, "", "a\nbcdef", "a\r\nbc"},
      {4, "abc", "\n", "abc"},
      // A character beyond the basic plane is two.
      {3, "a", "😀😀", "a😀"},
      {4, "a", "é😀b", "aé😀"},
      {3, "abcdef", "x", "abcdef"},
      {0, "", "no limit at all", "no limit at all"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    memo.SetMaxLength(c.maxLength);
    // The program's own text is taken whole, as a stored text must come back whole.
    control.SetText(c.before);
    Type(c.typed);
    EXPECT_EQ(control.Text(), c.after);
  }
}

TEST_F(MemoSettingsTest, TheLengthLimitFollowsWhatIsDeletedAndPutIn) {
  memo.SetMaxLength(4);
  control.SetText("a😀b");
  // "a😀b" already counts 1 + 2 + 1 = 4 units, so there is no room for another.
  Type("x");
  EXPECT_EQ(control.Text(), "a😀b");
  // The character beyond the basic plane goes, and with it two units.
  auto buffer = control.View().get_buffer();
  // Buffer offsets count characters, not UTF-16 units: the range 1 to 2 is the whole emoji. Two
  // units of four remain, which leaves room for "xy" but not "z".
  buffer->erase(buffer->get_iter_at_offset(1), buffer->get_iter_at_offset(2));
  buffer->place_cursor(buffer->end());
  Type("xyz");
  EXPECT_EQ(control.Text(), "abxy");
  control.SetText("");
  Type("😀😀😀");
  EXPECT_EQ(control.Text(), "😀😀");
  // Appending is the program's own text and passes the limit: four units become six. Typing is
  // then refused, and nothing already held is cut.
  control.Append("\r\n");
  Type("x");
  EXPECT_EQ(control.Text(), "😀😀\r\n");
}

TEST_F(MemoSettingsTest, TypedTextTakesTheLetterCaseButTheProgramsTextKeepsItsOwn) {
  struct TCase {
    TEditCharCase charCase;
    const char* typed;
    const char* held;
  };
  // Upper case can lengthen the text: "ß" becomes "SS", so seven typed letters are not needed to
  // hold seven.
  const TCase cases[] = {
      {ecUpperCase, "Straße\n", "STRASSE\r\n"},
      {ecLowerCase, "ÄBC", "äbc"},
      {ecNormal, "MiXeD", "MiXeD"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    memo.SetCharCase(c.charCase);
    control.SetText("");
    Type(c.typed);
    EXPECT_EQ(control.Text(), c.held);
    // The same string set by the program keeps its letters whatever the case setting; only its
    // line breaks become CR LF.
    control.SetText(c.typed);
    EXPECT_EQ(control.Text(), WithCrLfLineBreaks(c.typed));
  }
  memo.SetCharCase(ecUpperCase);
  memo.SetMaxLength(3);
  control.SetText("");
  Type("straße");
  EXPECT_EQ(control.Text(), "STR");
}

TEST_F(MemoSettingsTest, CursorBorderHintAndEnabledReachTheWidgets) {
  struct TCursorCase {
    TCursor cursor;
    const char* name;
  };
  const TCursorCase cursors[] = {
      {crDefault, "text"},     {crHandPoint, "pointer"}, {crHourGlass, "wait"},
      {crSizeWE, "ew-resize"}, {crNone, "none"},         {1, "text"},
  };
  for (const TCursorCase& c : cursors) {
    memo.SetCursor(c.cursor);
    // The view sets its own text beam on a change of state; the memo's cursor stays.
    control.View().set_state_flags(Gtk::StateFlags::PRELIGHT, false);
    control.View().unset_state_flags(Gtk::StateFlags::PRELIGHT);
    // Asserted rather than expected, since the next line dereferences the cursor.
    ASSERT_TRUE(control.View().get_cursor());
    EXPECT_EQ(control.View().get_cursor()->get_name(), c.name) << c.cursor;
  }

  EXPECT_TRUE(control.Widget().get_has_frame());
  memo.SetBorderStyle(bsNone);
  EXPECT_FALSE(control.Widget().get_has_frame());

  // The part before the bar is the tooltip, and it appears only once hints are shown. With nothing
  // before the bar there is no tooltip, even though showing is still on.
  memo.SetHint("short|and the long one");
  EXPECT_FALSE(control.Widget().get_has_tooltip());
  memo.SetShowHint(true);
  EXPECT_EQ(control.Widget().get_tooltip_text(), "short");
  memo.SetHint("|only long");
  EXPECT_FALSE(control.Widget().get_has_tooltip());

  memo.SetEnabled(false);
  EXPECT_FALSE(control.Widget().is_sensitive());
}

TEST_F(MemoSettingsTest, ReadingDirectionMovesTheBarsAndMirrorsTheAlignmentAsAsked) {
  using enum Gtk::TextDirection;
  using enum Gtk::Justification;
  struct TCase {
    TBiDiMode mode;
    TAlignment alignment;
    Gtk::TextDirection text, bars;
    Gtk::Justification justification;
  };
  // Only bdRightToLeft swaps left and right; centred text stays centred. The NoAlign mode still
  // moves the bars, while ReadingOnly turns the text alone and leaves the bars left to right.
  const TCase cases[] = {
      {bdLeftToRight, taLeftJustify, LTR, LTR, LEFT},
      {bdLeftToRight, taRightJustify, LTR, LTR, RIGHT},
      {bdRightToLeft, taLeftJustify, RTL, RTL, RIGHT},
      {bdRightToLeft, taRightJustify, RTL, RTL, LEFT},
      {bdRightToLeft, taCenter, RTL, RTL, CENTER},
      {bdRightToLeftNoAlign, taLeftJustify, RTL, RTL, LEFT},
      {bdRightToLeftReadingOnly, taRightJustify, RTL, LTR, RIGHT},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mode);
    memo.SetBiDiMode(c.mode);
    memo.SetAlignment(c.alignment);
    EXPECT_EQ(control.View().get_direction(), c.text);
    EXPECT_EQ(control.Widget().get_direction(), c.bars);
    EXPECT_EQ(control.View().get_justification(), c.justification);
  }
}

TEST_F(MainWindowTest, RightToLeftPutsALeftJustifiedLineAtTheRightEdge) {
  Form().Memo1->SetText("abc");
  Form().Memo1->SetBiDiMode(bdRightToLeft);
  // Gives the x position of the first character in buffer coordinates, read afresh on each poll
  // because the new layout comes later than the setting.
  auto lineStart = [&] {
    Gdk::Rectangle place;
    Editor().get_iter_location(Editor().get_buffer()->begin(), place);
    return place.get_x();
  };
  EXPECT_TRUE(IterateUntil([&] { return lineStart() > Editor().get_width() / 2; }, 5s));
  Form().Memo1->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_TRUE(IterateUntil([&] { return lineStart() < Editor().get_width() / 2; }, 5s));
}

TEST(ColorCssTest, SystemColoursComeFromTheThemeOrTheClassicDesktop) {
  struct TCase {
    TColor color;
    const char* css;
  };
  const TCase cases[] = {
      {clMaroon, "rgb(128,0,0)"},
      {clSkyBlue, "rgb(166,202,240)"},
      {clWindow, "@theme_base_color"},
      {clBtnFace, "@theme_bg_color"},
      {clWindowText, "@theme_text_color"},
      {clInfoBk, "rgb(255,255,225)"},
      {clMenuBar, "@theme_bg_color"},
      // No colour at all: the widget keeps its own.
      {clNone, ""},
      {clDefault, ""},
      {SystemColor(25), ""},
      {SystemColor(31), ""},
      {0x02000000, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ColorCss(c.color), c.css) << std::hex << c.color;
}

TEST_F(MainWindowTest, ColoursShowAsThePersonSeesThem) {
  TMemo& memo = *Form().Memo1;
  memo.SetText("");
  // The background below the text, once the window has drawn the change.
  TPixel shown{};
  // Keeps the last sampled pixel in `shown`, so a failure prints what was really drawn. The sample
  // lies five pixels in from the bottom right corner, clear of any text.
  auto shows = [&](TPixel expected) {
    return IterateUntil(
        [&] {
          shown = RenderedPixel(Editor(), Editor().get_width() - 5, Editor().get_height() - 5);
          return shown == expected;
        },
        5s);
  };
  memo.SetColor(clInfoBk);
  EXPECT_TRUE(shows({255, 255, 225})) << shown;
  memo.SetColor(clAqua);
  EXPECT_TRUE(shows({0, 255, 255})) << shown;
  // The window's face is the theme's: the window's own background beside the editor.
  memo.SetColor(clBtnFace);
  // The expected pixel is taken once, before the polling starts, from just inside the splitter's
  // left edge.
  EXPECT_TRUE(shows(RenderedPixel(Form().Window(), Form().Splitter1->Left() + 1, 100))) << shown;
}

TEST_F(MainWindowTest, ParentFontGivesTheEditorTheWindowsFont) {
  Form().Memo1->SetParentFont(true);
  auto font = [&] { return Editor().get_pango_context()->get_font_description(); };
  EXPECT_TRUE(IterateUntil([&] { return font().get_family() == "Tahoma"; }, 5s));
  // Pango stores sizes multiplied by PANGO_SCALE, which is 1024, so 11 reads back as 11264.
  EXPECT_EQ(font().get_size(), 11 * PANGO_SCALE);
}

TEST_F(MainWindowTest, WithoutWantReturnsEnterBreaksNoLineButCtrlEnterDoes) {
  Form().Memo1->SetWantReturns(false);
  Form().Memo1->SetText("ab");
  auto buffer = Editor().get_buffer();
  // With the cursor between the letters, a break that gets through shows as "a\r\nb".
  buffer->place_cursor(buffer->get_iter_at_offset(1));
  PressKey(XK_Return);
  EXPECT_EQ(Form().Memo1->Text(), "ab");
  PressKey(XK_Return, {XK_Control_L});
  EXPECT_EQ(Form().Memo1->Text(), "a\r\nb");
}

TEST_F(MemoSettingsTest, LinesAddedWhileRepaintIsHeldReachTheBufferInOneInsert) {
  int inserts = 0;
  control.View().get_buffer()->signal_insert().connect(
      [&](const Gtk::TextBuffer::iterator&, const Glib::ustring&, int) { ++inserts; });
  control.SetText("first\r\n");
  // Drops whatever the first SetText counted, so that only the held changes are measured.
  inserts = 0;
  {
    // The hold lasts as long as this object; the end of the block releases it and the text goes to
    // the buffer.
    TStringsUpdate update(memo.Lines());
    for (int i = 0; i < 1000; ++i) memo.Lines().Add("line " + std::to_string(i));
    EXPECT_EQ(memo.Lines().Count(), 1001);
    // The control also counts the empty line after a final break, which Lines() leaves out: 1001
    // strings, but 1002 lines here.
    EXPECT_EQ(control.Line(control.LineCount() - 1), "");
    // A line break split across two appends is still one.
    control.Append("a\r");
    control.Append("\nb");
    EXPECT_EQ(control.LineCount(), 1003);
    EXPECT_EQ(control.Line(1002), "b");
    // The counts and lines read above were already right although the buffer had received nothing
    // yet.
    EXPECT_EQ(inserts, 0);
  }
  EXPECT_EQ(inserts, 1);
  EXPECT_EQ(memo.Lines().Count(), 1003);
  EXPECT_EQ(memo.Lines()[1000], "line 999");
  EXPECT_EQ(memo.Lines()[1001], "a");
  EXPECT_TRUE(control.Text().starts_with("first\r\nline 0\r\nline 1\r\n"));
}
