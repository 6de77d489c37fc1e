/*
 * Covers the editor's refresh menu and the preview's menus: how they open, where they point, what
 * they offer and where the focus goes afterwards. The tests send input to the window, wait until
 * the popover is mapped and has gone through some frames, and only then read its position or click
 * in it. Several of them also check that the text view's built-in menu, or the program's own one,
 * stayed closed, since the same click or key could open either.
 */
#include <X11/keysym.h>
#include <giomm/menumodel.h>
#include <gtkmm/label.h>

#include "tests/window/main_window_fixture.h"
#include "tests/window/x_input.h"

namespace {

std::string ItemText(const Glib::RefPtr<Gio::MenuModel>& menu, const char* attribute) {
  // Looks at the first item only. The call returns null when the attribute is missing or is not a
  // string, which becomes an empty text; otherwise it hands over a reference, released once the
  // string is copied.
  GVariant* value =
      g_menu_model_get_item_attribute_value(menu->gobj(), 0, attribute, G_VARIANT_TYPE_STRING);
  if (!value) return {};
  std::string text = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  return text;
}

// A GTK text view keeps its built-in context menu as a child popover, so a visible popover among
// the direct children means that menu has opened.
bool OwnMenuShown(Gtk::Widget& view) {
  for (Gtk::Widget* child = view.get_first_child(); child; child = child->get_next_sibling()) {
    if (dynamic_cast<Gtk::Popover*>(child) && child->get_visible()) return true;
  }
  return false;
}

// Searches depth first and returns the label itself, not the menu item around it, or null when
// there is none. The raw bytes are compared because comparing two ustrings follows the locale's
// collation.
Gtk::Widget* FindLabel(Gtk::Widget& widget, const Glib::ustring& text) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget);
      label && label->get_text().raw() == text.raw()) {
    return label;
  }
  for (Gtk::Widget* child = widget.get_first_child(); child; child = child->get_next_sibling()) {
    if (Gtk::Widget* found = FindLabel(*child, text)) return found;
  }
  return nullptr;
}

}  // namespace

class ContextMenuTest : public MainWindowTest {
 protected:
  Gtk::PopoverMenu& Menu() { return Form().PopupMenuView().Popover(); }

  // Waits until the menu is open and drawn, so that it takes a click.
  bool WaitUntilOpen() {
    // Tick callbacks run before the layout and painting of their frame, so the second tick shows
    // that the first frame has been completed. The callback refers to this local counter and is
    // therefore removed before the method returns.
    int frames = 0;
    const bool mapped = IterateUntil([&] { return Menu().get_mapped(); });
    const guint tick = Menu().add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
      ++frames;
      return true;
    });
    const bool drawn = IterateUntil([&] { return frames >= 2; });
    Menu().remove_tick_callback(tick);
    return mapped && drawn;
  }

  // Where the menu points, in the editor's coordinates.
  std::pair<int, int> MenuPoint() {
    // The rectangle is taken as relative to the window's layout and translated to the editor, so a
    // click at (40, 30) in the editor reads back as (40, 30).
    Gdk::Rectangle rect;
    Menu().get_pointing_to(rect);
    double x = 0, y = 0;
    Form().Window().Layout().translate_coordinates(Editor(), rect.get_x(), rect.get_y(), x, y);
    return {static_cast<int>(x), static_cast<int>(y)};
  }
};

TEST_F(ContextMenuTest, RightClickTakesTheFocusAndOpensTheOneItemMenuAtThePointer) {
  // Starting in the preview makes the last check meaningful: the focus can return to the editor
  // only if the right click moved it there.
  gtk_widget_grab_focus(GTK_WIDGET(View()));
  FakeClick(Editor(), 40, 30, 3);
  ASSERT_TRUE(WaitUntilOpen());
  EXPECT_EQ(MenuPoint(), std::make_pair(40, 30));
  const auto model = Menu().get_menu_model();
  ASSERT_EQ(model->get_n_items(), 1);
  EXPECT_EQ(ItemText(model, "label"), "刷新");
  EXPECT_EQ(ItemText(model, "accel"), "F5");
  EXPECT_FALSE(OwnMenuShown(Editor()));
  // The menu has the focus while it is open; the editor gets it back.
  Menu().popdown();
  EXPECT_TRUE(IterateUntil([&] { return Form().Window().get_focus() == &Editor(); }));
}

struct TMenuRequest {
  const char* name;
  unsigned key;
  std::vector<unsigned> modifiers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; without it, failures would show the parameter as raw bytes.
void PrintTo(const TMenuRequest& request, std::ostream* os) {
  *os << request.name;
}

class KeyboardMenuTest : public ContextMenuTest,
                         public ::testing::WithParamInterface<TMenuRequest> {};

TEST_P(KeyboardMenuTest, OpensTheMenuAtTheEditorsTopLeftCorner) {
  PressKey(GetParam().key, GetParam().modifiers);
  ASSERT_TRUE(WaitUntilOpen());
  EXPECT_EQ(MenuPoint(), std::make_pair(0, 0));
  EXPECT_FALSE(OwnMenuShown(Editor()));
}

INSTANTIATE_TEST_SUITE_P(Requests, KeyboardMenuTest,
                         ::testing::Values(TMenuRequest{"MenuKey", XK_Menu, {}},
                                           TMenuRequest{"ShiftF10", XK_F10, {XK_Shift_L}}),
                         [](const auto& request) { return std::string(request.param.name); });

TEST_F(ContextMenuTest, ChoosingTheItemRefreshes) {
  // A reference to the running count, so the check at the end sees clicks made after this line.
  const int& clicks = CountClicks();
  Form().Memo1->SetText("<p id=\"r\">chosen</p>");
  FakeClick(Editor(), 40, 30, 3);
  ASSERT_TRUE(WaitUntilOpen());
  Gtk::Widget* item = FindLabel(Menu(), "刷新");
  ASSERT_TRUE(item);
  FakeClick(*item, 2, 2, 1);
  // The page shown at the start is load 1, so the refresh is load 2.
  ASSERT_TRUE(WaitForLoads(2));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Evaluate("document.getElementById('r').textContent"), "chosen");
}

TEST_F(ContextMenuTest, ThePreviewsOwnMenuOffersTheInspector) {
  struct TSeen {
    bool shown = false;
    bool inspect = false;
  } seen;
  // The plus sign turns the lambda into a plain function pointer, as the C signal API needs. It
  // can therefore capture nothing, and the result travels through the data pointer.
  const gulong handler = g_signal_connect(
      View(), "context-menu",
      G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer data) {
        auto* result = static_cast<TSeen*>(data);
        for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
          // Recognized by its stock action, so the check does not depend on the language of the
          // label.
          if (webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(item->data)) ==
              WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) {
            result->inspect = true;
          }
        }
        result->shown = true;
        return TRUE;  // seen; not shown
      }),
      &seen);
  FakeClick(Form().WebBrowser1->Widget(), 50, 50, 3);
  ASSERT_TRUE(IterateUntil([&] { return seen.shown; }));
  EXPECT_TRUE(seen.inspect);
  EXPECT_FALSE(Menu().get_visible());
  g_signal_handler_disconnect(View(), handler);
}

// Escape closes a menu opened by its key and gives the focus back to the pane it was opened in.
TEST_F(ContextMenuTest, EscapeClosesAMenuBackToThePaneItWasOpenedIn) {
  struct TPaneMenu {
    const char* name;
    Gtk::Widget& pane;
  };
  for (const TPaneMenu& menu :
       {TPaneMenu{"editor", Editor()}, TPaneMenu{"preview", *Glib::wrap(GTK_WIDGET(View()))}}) {
    SCOPED_TRACE(menu.name);
    menu.pane.grab_focus();
    // The menu key goes to whichever pane has the focus, so the test waits for the focus to arrive
    // before pressing it.
    ASSERT_TRUE(IterateUntil([&] { return menu.pane.has_focus(); }));
    PressKey(XK_Menu);
    ASSERT_TRUE(WaitUntilOpen());
    // The open menu takes the keyboard, where the fixture does not count the key's release.
    FakeKey(Form().Window(), XK_Escape, {});
    EXPECT_TRUE(IterateUntil([&] { return !Menu().get_visible(); }));
    // Waited for separately, as the focus may come back only after the menu is hidden.
    EXPECT_TRUE(IterateUntil([&] { return menu.pane.has_focus(); }, 5s))
        << G_OBJECT_TYPE_NAME(Form().Window().get_focus()->gobj());
  }
}
