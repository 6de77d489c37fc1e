#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>

#include "tests/window/main_window_fixture.h"
#include "tests/window/rendered_pixels.h"

namespace {

class KeyboardTest : public MainWindowTest {
 protected:
  bool PreviewHasFocus() { return gtk_widget_has_focus(GTK_WIDGET(View())); }
  // Presses a key and lets the page answer it: the web view hands a key it does not use on only
  // after its page has had it.
  void Press(unsigned keysym, const std::vector<unsigned>& modifiers = {}) {
    PressKey(keysym, modifiers);
    IterateUntil([] { return false; }, 200ms);
  }
  bool PopoverShows(const char* label) {
    Gtk::PopoverMenu& popover = Form().PopupMenuView().Popover();
    auto model = popover.get_menu_model();
    return popover.get_visible() && model && model->get_n_items() == 1 &&
           Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(
               model->get_item_attribute(0, Gio::MenuModel::Attribute::LABEL,
                                         Glib::VARIANT_TYPE_STRING))
                   .get() == label;
  }
};

// The running theme's selection colour, in which the focused pane is outlined.
TPixel SelectionColour(Gtk::Widget& widget) {
  Gdk::RGBA rgba;
  EXPECT_TRUE(widget.get_style_context()->lookup_color("theme_selected_bg_color", rgba));
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return {channel(rgba.get_red()), channel(rgba.get_green()), channel(rgba.get_blue())};
}

// An outline's pixel may stray from its colour by a shade where the renderer blends it with what
// lies under the pane's edge (GTK 4.18 does over the editor).
bool IsShadeOf(const TPixel& pixel, const TPixel& colour) {
  constexpr int shade = 8;
  return std::abs(pixel.red - colour.red) <= shade &&
         std::abs(pixel.green - colour.green) <= shade &&
         std::abs(pixel.blue - colour.blue) <= shade;
}

}  // namespace

// Each move waits for its end: on a busy machine the page may hand a key back later than usual.
TEST_F(KeyboardTest, TabAndShiftTabMoveBetweenTheEditorAndThePreviewBothWays) {
  const auto previewFocused = [this] { return PreviewHasFocus(); };
  const auto editorFocused = [this] { return Editor().has_focus(); };
  Press(XK_Tab);
  EXPECT_TRUE(IterateUntil(previewFocused));
  Press(XK_Tab);
  EXPECT_TRUE(IterateUntil(editorFocused))
      << G_OBJECT_TYPE_NAME(Form().Window().get_focus()->gobj());
  Press(XK_Tab, {XK_Shift_L});
  EXPECT_TRUE(IterateUntil(previewFocused));
  Press(XK_Tab, {XK_Shift_L});
  EXPECT_TRUE(IterateUntil(editorFocused));
  EXPECT_EQ(Form().Memo1->Text().find('\t'), std::string::npos);
}

TEST_F(KeyboardTest, TabGoesThroughThePagesOwnFieldsBeforeItLeavesThePreview) {
  Form().Memo1->SetText("<input id=a><input id=b>");
  Form().N1Click(Form().N1);
  ASSERT_TRUE(WaitForLoads(2));
  // The page takes its keys in its own process: each step is waited for, not assumed.
  const auto focusIn = [&](const char* id) {
    return IterateUntil([&] { return Evaluate("document.activeElement.id") == id; });
  };
  Press(XK_Tab);
  Press(XK_Tab);
  EXPECT_TRUE(focusIn("a"));
  Press(XK_Tab);
  EXPECT_TRUE(focusIn("b"));
  Press(XK_Tab);
  EXPECT_TRUE(IterateUntil([&] { return Editor().has_focus(); }));
}

TEST_F(KeyboardTest, TheFocusedPaneIsOutlined) {
  Gtk::Widget& editor = Form().EditControl().Widget();
  Gtk::Widget& preview = Form().WebBrowser1->Widget();
  const int y = editor.get_height() / 2;
  const TPixel outline = SelectionColour(editor);
  const TPixel editorFocused = RenderedPixel(editor, 1, y);
  const TPixel previewUnfocused = RenderedPixel(preview, 1, y);
  EXPECT_TRUE(IsShadeOf(editorFocused, outline)) << editorFocused << " against " << outline;
  EXPECT_FALSE(IsShadeOf(previewUnfocused, outline)) << previewUnfocused;
  Press(XK_Tab);
  ASSERT_TRUE(PreviewHasFocus());
  const TPixel previewFocused = RenderedPixel(preview, 1, y);
  EXPECT_TRUE(IsShadeOf(previewFocused, outline)) << previewFocused << " against " << outline;
  EXPECT_FALSE(IsShadeOf(RenderedPixel(editor, 1, y), outline)) << RenderedPixel(editor, 1, y);
}

TEST_F(KeyboardTest, MenuKeyAndShiftF10InThePreviewOpenItsMenuWithTheInspector) {
  for (const std::vector<unsigned>& key :
       {std::vector<unsigned>{XK_Menu}, std::vector<unsigned>{XK_Shift_L, XK_F10}}) {
    SCOPED_TRACE(key.back());
    gtk_widget_grab_focus(GTK_WIDGET(View()));
    PressKey(key.back(), {key.begin(), key.end() - 1});
    ASSERT_TRUE(IterateUntil([&] { return PopoverShows("检查元素"); }, 5s));
    Form().PopupMenuView().Popover().popdown();
  }
}

TEST_F(KeyboardTest, CtrlShiftIOpensTheWebInspectorAndNotGtksOwn) {
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(View());
  PressKey(XK_I, {XK_Control_L, XK_Shift_L});
  ASSERT_TRUE(IterateUntil([&] { return webkit_web_inspector_get_web_view(inspector); }));
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    EXPECT_STRNE(G_OBJECT_TYPE_NAME(window->gobj()), "GtkInspectorWindow");
  }
  webkit_web_inspector_close(inspector);
}

TEST_F(KeyboardTest, CtrlQAndCtrlWCloseThroughTheWindowsCloseRequest) {
  int closes = 0;
  // Kept open, so that both keys can be tried on one window.
  Form().Window().OnClose = [&](TCloseAction& action) {
    ++closes;
    action = caNone;
  };
  PressKey(XK_q, {XK_Control_L});
  PressKey(XK_w, {XK_Control_L});
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(Form().Window().get_visible());
}
