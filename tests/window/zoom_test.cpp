#include <X11/keysym.h>

#include <cmath>
#include <string>

#include "persistence/user_preferences.h"
#include "tests/window/main_window_fixture.h"

namespace {

// A zoom key as a user types it on a US keyboard, and the zoom it leads to from the one before.
struct TZoomKey {
  const char* name;
  unsigned key;
  std::vector<unsigned> modifiers;
  double zoom;
};
const TZoomKey ZoomKeys[] = {
    {"Ctrl+Plus", XK_equal, {XK_Control_L, XK_Shift_L}, 1.1},
    {"Ctrl+=", XK_equal, {XK_Control_L}, 1.25},
    {"Ctrl+Keypad+", XK_KP_Add, {XK_Control_L}, 1.5},
    {"Ctrl+Minus", XK_minus, {XK_Control_L}, 1.25},
    {"Ctrl+Keypad-", XK_KP_Subtract, {XK_Control_L}, 1.1},
    {"Ctrl+0", XK_0, {XK_Control_L}, 1.0},
};

class ZoomTest : public MainWindowTest {
 protected:
  // The height of the editor's first line, as the editor lays it out now.
  int EditorLineHeight() {
    Gdk::Rectangle place;
    Editor().get_iter_location(Editor().get_buffer()->begin(), place);
    return place.get_height();
  }
  // Waits until the editor's lines are `zoom` times `normal` high, give or take the rounding of
  // the font's size to whole pixels.
  bool EditorLinesZoomed(int normal, double zoom) {
    return IterateUntil([&] { return std::abs(EditorLineHeight() - normal * zoom) < 1.0; }, 5s);
  }
  double PreviewZoom() { return webkit_web_view_get_zoom_level(View()); }
};

}  // namespace

TEST_F(ZoomTest, TheZoomKeysZoomTheEditorWhenItHasTheFocusAndNotThePreview) {
  const int normal = EditorLineHeight();
  ASSERT_GT(normal, 0);
  const TFont& font = Form().Memo1->Font();
  const int fontHeight = font.Height();
  for (const TZoomKey& key : ZoomKeys) {
    SCOPED_TRACE(key.name);
    PressKey(key.key, key.modifiers);
    EXPECT_TRUE(EditorLinesZoomed(normal, key.zoom)) << EditorLineHeight() << " against " << normal;
    EXPECT_EQ(TUserPreferences::Current().Number("EditorZoom", 0), key.zoom);
    EXPECT_EQ(PreviewZoom(), 1.0);
  }
  EXPECT_EQ(font.Height(), fontHeight);
}

TEST_F(ZoomTest, TheZoomKeysZoomThePreviewWhenItHasTheFocusAndNotTheEditor) {
  const int normal = EditorLineHeight();
  gtk_widget_grab_focus(GTK_WIDGET(View()));
  ASSERT_TRUE(IterateUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(View())); }));
  for (const TZoomKey& key : ZoomKeys) {
    SCOPED_TRACE(key.name);
    PressKey(key.key, key.modifiers);
    EXPECT_EQ(PreviewZoom(), key.zoom);
    EXPECT_EQ(TUserPreferences::Current().Number("PreviewZoom", 0), key.zoom);
    EXPECT_EQ(EditorLineHeight(), normal);
  }
}

TEST_F(ZoomTest, AZoomStopsAtItsLastStepEachWay) {
  gtk_widget_grab_focus(GTK_WIDGET(View()));
  for (auto [key, zoom] : {std::pair{XK_equal, 3.0}, {XK_minus, 0.5}}) {
    for (int i = 0; i < 20; ++i) PressKey(key, {XK_Control_L});
    EXPECT_EQ(PreviewZoom(), zoom);
  }
}

// The page sees the zoom in its width in CSS pixels: each refresh keeps it, one in a new process
// too.
TEST_F(ZoomTest, ThePreviewsZoomHoldsForTheNextPageAndTheNextProcess) {
  gtk_widget_grab_focus(GTK_WIDGET(View()));
  PressKey(XK_KP_Add, {XK_Control_L});
  PressKey(XK_KP_Add, {XK_Control_L});
  const auto refresh = [this] {
    const int loads = LoadsFinished() + 1;
    Form().N1Click(Form().N1);
    return WaitForLoads(loads);
  };
  const auto zoomedWidth = [this] {
    const double width = gtk_widget_get_width(GTK_WIDGET(View()));
    return std::abs(std::stod(Evaluate("window.innerWidth")) - width / 1.25) <= 1;
  };
  Form().Memo1->SetText("<p>zoomed</p>");
  ASSERT_TRUE(refresh());
  EXPECT_TRUE(zoomedWidth()) << Evaluate("window.innerWidth");
  webkit_web_view_terminate_web_process(View());
  ASSERT_TRUE(refresh());
  EXPECT_TRUE(zoomedWidth()) << Evaluate("window.innerWidth");
}
