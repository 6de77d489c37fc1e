/*
 * Checks the main window's texts, fonts and geometry at first start, after a resize, after typing
 * and at another screen resolution. The fixture's tests read a window that is already shown and
 * laid out. The scaling test builds a form of its own without showing it, because the resolution
 * has to be set before the form is created.
 */
#include <X11/keysym.h>
#include <gtkmm/scrollbar.h>

#include "app/main_form.h"
#include "components/screen.h"
#include "tests/unit/editor_fixture.h"
#include "tests/window/main_window_fixture.h"
#include "widgets/font_view.h"

namespace {

Gdk::RGBA TextColor(Gtk::TextView& view) {
  return view.get_style_context()->get_color();
}

}  // namespace

TEST_F(MainWindowTest, FirstStartShowsTheTemplateInDarkRedVerdanaWithBothBars) {
  EXPECT_EQ(Form().Caption(), "编辑代码后用 F5 刷新显示");
  EXPECT_EQ(Form().Window().get_title(), "编辑代码后用 F5 刷新显示");
  EXPECT_EQ(Form().Memo1->Text(), TemplateText());
  EXPECT_EQ(Form().Memo1->Lines().Count(), 12);

  const Pango::FontDescription font = Editor().get_pango_context()->get_font_description();
  EXPECT_EQ(font.get_family(), "Verdana");
  EXPECT_TRUE(font.get_size_is_absolute());
  // An absolute size is in device units, not points: 13 pixels, the same as the font height of -13
  // below.
  EXPECT_EQ(font.get_size(), 13 * PANGO_SCALE);
  EXPECT_EQ(Form().Memo1->Font().Height(), -13);
  const Gdk::RGBA color = TextColor(Editor());
  EXPECT_NEAR(color.get_red(), 128 / 255.0, 1e-3);
  EXPECT_EQ(color.get_green(), 0);
  EXPECT_EQ(color.get_blue(), 0);

  auto& scroller = Form().EditControl().Widget();
  EXPECT_TRUE(scroller.get_hscrollbar()->get_visible());
  EXPECT_TRUE(scroller.get_vscrollbar()->get_visible());
  EXPECT_EQ(Editor().get_wrap_mode(), Gtk::WrapMode::NONE);

  EXPECT_TRUE(Editor().has_focus());
  EXPECT_EQ(Form().Window().get_width(), 531);
  EXPECT_EQ(Form().Window().get_height(), 303);
  // The widths add up to the window's: 289 for the editor, 3 for the splitter and 239 for the
  // preview make 531.
  EXPECT_EQ(scroller.get_allocation().get_width(), 289);
  EXPECT_EQ(Form().Memo1->Width(), 289);
  EXPECT_EQ(Form().Splitter1->Left(), 289);
  EXPECT_EQ(Form().Panel1->Left(), 292);
  EXPECT_EQ(Form().WebBrowser1->Widget().get_width(), 239);
  EXPECT_EQ(Evaluate("document.documentElement.outerHTML"),
            "<html><head></head><body></body></html>");
}

// The editor keeps its share of the width: 289 of 528 pixels are 382 of 697.
TEST_F(MainWindowTest, AResizeKeepsTheEditorsShareAndGivesEveryControlTheFullHeight) {
  Form().Window().set_default_size(700, 400);
  ASSERT_TRUE(IterateUntil([&] { return Form().Window().get_width() == 700; }));
  ASSERT_TRUE(IterateUntil([&] { return Form().Memo1->Height() == 400; }));
  // The splitter keeps its 3 pixels, which leaves 697: 289 * 697 / 528 is 381.5, rounded to 382,
  // and the panel starts at 385.
  EXPECT_EQ(Form().Memo1->Width(), 382);
  // The explicit sizes stay as designed; only the actual ones follow the window.
  EXPECT_EQ(Form().Memo1->ExplicitWidth(), 289);
  EXPECT_EQ(Form().Memo1->ExplicitHeight(), 303);
  EXPECT_EQ(Form().Splitter1->Left(), 382);
  EXPECT_EQ(Form().Splitter1->Height(), 400);
  EXPECT_EQ(Form().Panel1->Width(), 700 - 385);
  EXPECT_EQ(Form().WebBrowser1->Height(), 400);
}

TEST_F(MainWindowTest, EnterInsertsCrLfAndTabMovesTheFocusToThePreview) {
  Form().Memo1->SetText("ab");
  auto buffer = Editor().get_buffer();
  buffer->place_cursor(buffer->get_iter_at_offset(1));
  PressKey(XK_Return);
  EXPECT_EQ(Form().Memo1->Text(), "a\r\nb");

  PressKey(XK_Tab);
  EXPECT_EQ(Form().Memo1->Text(), "a\r\nb");
  EXPECT_FALSE(Editor().has_focus());
  EXPECT_TRUE(gtk_widget_has_focus(GTK_WIDGET(View())));
}

TEST(MainWindowScaling, AtAnotherResolutionTheFontsAndTheLayoutFollowTheScreen) {
  Screen().SetPixelsPerInch(120);
  const std::unique_ptr<TForm1> form = CreateMainForm();
  // Put back before the first check, so that a fatal failure cannot leave 120 set for later tests.
  Screen().SetPixelsPerInch(96);

  EXPECT_EQ(form->Font().Height(), -14);  // -11 at 96
  // -13 grows by 17 / 13 like the layout; 120 / 96 would give only -16.25.
  EXPECT_EQ(form->Memo1->Font().Height(), -17);
  // Everything grows by the height of a line of the window's font over the designed 13: 17 for
  // Tahoma at 14 pixels, as for the DejaVu Sans that stands in for it where it is missing.
  ASSERT_EQ(TextHeight(form->Font()), 17);
  EXPECT_EQ(form->Width(), 694);  // 531 * 17 / 13, rounded
  EXPECT_EQ(form->Height(), 396);
  // 289 and 3 become 377.9 and 3.9, rounded to 378 and 4, so the panel starts at 382.
  EXPECT_EQ(form->Memo1->Width(), 378);
  EXPECT_EQ(form->Splitter1->Left(), 378);
  EXPECT_EQ(form->Splitter1->Width(), 4);
  EXPECT_EQ(form->Panel1->Left(), 382);
  EXPECT_EQ(form->Panel1->Width(), 694 - 382);
}
