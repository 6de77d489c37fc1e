#include <pango/pango.h>

#include "tests/window/main_window_fixture.h"

namespace {

// Glyphs the fonts lack show as boxes with the character's hex code.
int MissingGlyphs(Gtk::Widget& widget, const std::string& text) {
  return pango_layout_get_unknown_glyphs_count(widget.create_pango_layout(text)->gobj());
}

}  // namespace

class FontCoverageTest : public MainWindowTest {};

// The hint caption and the menu item are Chinese: without a font for them both show as boxes.
TEST_F(FontCoverageTest, TheProgramsOwnTextsHaveGlyphs) {
  for (const std::string& text : {Form().Caption(), Form().N1->Caption()}) {
    EXPECT_EQ(MissingGlyphs(Form().Window(), text), 0) << text;
  }
}

TEST_F(FontCoverageTest, ChineseTypedIntoTheEditorHasGlyphs) {
  EXPECT_EQ(MissingGlyphs(Editor(), "<p>你好，世界</p>"), 0);
}
