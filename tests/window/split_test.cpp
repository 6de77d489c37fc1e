#include <X11/keysym.h>

#include "persistence/user_preferences.h"
#include "tests/window/main_window_fixture.h"

namespace {

class SplitTest : public MainWindowTest {
 protected:
  Gtk::Widget& Strip() { return Form().Splitter1->Widget(); }
  Gtk::Widget& Preview() { return *Glib::wrap(GTK_WIDGET(View())); }
  bool FocusGoesTo(Gtk::Widget& widget) {
    return IterateUntil([&] { return widget.has_focus(); }, 5s);
  }
  void ResizeTo(int width) {
    Form().Window().set_default_size(width, 303);
    ASSERT_TRUE(IterateUntil([&] { return Form().Window().get_width() == width; }));
    ASSERT_TRUE(IterateUntil([&] { return Form().Panel1->Left() == Form().Memo1->Width() + 3; }));
  }
  static double RememberedShare() { return TUserPreferences::Current().Number("SplitShare", -1); }
};

struct TKeyMove {
  unsigned keysym;
  int width;
};

}  // namespace

TEST_F(SplitTest, F8PutsTheFocusOnTheSplitterWhoseArrowsMoveIt) {
  // The focus the splitter gives back is the one it took: the editor's, once the window has it.
  ASSERT_TRUE(FocusGoesTo(Editor()));
  PressKey(XK_F8);
  ASSERT_TRUE(FocusGoesTo(Strip()));
  const TKeyMove moves[] = {
      {XK_Right, 299}, {XK_Right, 309},
      {XK_Left, 299},  {XK_Home, 0},  // as a drag to the far left, it snaps the editor away
      {XK_Right, 10},                 // and brings it back
      {XK_End, 527},                  // the preview keeps one pixel
  };
  for (const TKeyMove& move : moves) {
    SCOPED_TRACE(move.width);
    PressKey(move.keysym);
    EXPECT_EQ(Form().Memo1->Width(), move.width);
    EXPECT_EQ(Form().Memo1->ExplicitWidth(), move.width);
    EXPECT_EQ(Form().Splitter1->Left(), move.width);
    EXPECT_DOUBLE_EQ(RememberedShare(), move.width / 528.0);
  }
  // Escape puts it back where it was when the focus came, and the focus back in the editor.
  PressKey(XK_Escape);
  EXPECT_EQ(Form().Memo1->Width(), 289);
  EXPECT_DOUBLE_EQ(RememberedShare(), 289 / 528.0);
  EXPECT_TRUE(FocusGoesTo(Editor()));
  EXPECT_FALSE(Strip().get_focusable());

  // Enter keeps the place; from the preview, the focus goes back there.
  Preview().grab_focus();
  ASSERT_TRUE(FocusGoesTo(Preview()));
  PressKey(XK_F8);
  ASSERT_TRUE(FocusGoesTo(Strip()));
  PressKey(XK_Left);
  PressKey(XK_Return);
  EXPECT_EQ(Form().Memo1->Width(), 279);
  EXPECT_TRUE(FocusGoesTo(Preview()));
}

// Tab goes from pane to pane; the splitter is no stop of it.
TEST_F(SplitTest, TabPassesTheSplitterBy) {
  PressKey(XK_F8);
  ASSERT_TRUE(FocusGoesTo(Strip()));
  PressKey(XK_Return);
  ASSERT_TRUE(FocusGoesTo(Editor()));
  for (int i = 0; i < 4; ++i) {
    PressKey(XK_Tab);
    EXPECT_FALSE(Strip().has_focus());
  }
}

TEST_F(SplitTest, F6GoesRoundThePanesAndTheBarsThatAreShown) {
  ASSERT_TRUE(Editor().has_focus());
  PressKey(XK_F6);
  EXPECT_TRUE(FocusGoesTo(Preview()));
  PressKey(XK_F6);
  EXPECT_TRUE(FocusGoesTo(Editor()));
  PressKey(XK_F6, {XK_Shift_L});
  EXPECT_TRUE(FocusGoesTo(Preview()));

  // A bar with a button over the preview is a stop of its own, before the preview; the bar over
  // the editor holds only text and is passed by.
  Form().StateFileBar().ShowFailure("No space left on device");
  Form().WebBrowser1->ProcessBar().Show(TPageState::NotResponding);
  Gtk::Button& stop = Form().WebBrowser1->ProcessBar().StopButton();
  ASSERT_TRUE(IterateUntil([&] { return stop.get_mapped(); }));
  PressKey(XK_F6);
  EXPECT_TRUE(FocusGoesTo(Editor()));
  PressKey(XK_F6);
  EXPECT_TRUE(FocusGoesTo(stop));
  PressKey(XK_F6);
  EXPECT_TRUE(FocusGoesTo(Preview()));
  PressKey(XK_F6, {XK_Shift_L});
  EXPECT_TRUE(FocusGoesTo(stop));
  PressKey(XK_F6, {XK_Shift_L});
  EXPECT_TRUE(FocusGoesTo(Editor()));
}

TEST_F(SplitTest, TheSplitKeepsItsShareAsTheWindowGrowsAndShrinks) {
  TSplitter& splitter = *Form().Splitter1;
  splitter.MouseDown(290);
  splitter.MouseMove(201);
  splitter.MouseUp();
  ASSERT_EQ(Form().Memo1->Width(), 200);
  const struct {
    int windowWidth;
    int editorWidth;
  } sizes[] = {{1000, 378}, {1200, 453}, {400, 150}, {531, 200}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.windowWidth);
    ResizeTo(size.windowWidth);
    EXPECT_EQ(Form().Memo1->Width(), size.editorWidth);
    EXPECT_EQ(Form().EditControl().Widget().get_allocation().get_width(), size.editorWidth);
    EXPECT_EQ(Form().Panel1->Width(), size.windowWidth - 3 - size.editorWidth);
    // The width the user chose stays the editor's explicit one.
    EXPECT_EQ(Form().Memo1->ExplicitWidth(), 200);
  }
}
