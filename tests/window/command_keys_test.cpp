#include <X11/keysym.h>

#include <sstream>

#include "app/command_table.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/program_copy.h"
#include "tests/window/x_input.h"
#include "widgets/short_cut.h"

namespace {

class CommandKeysTest : public MainWindowTest {
 protected:
  void FocusPreview() {
    gtk_widget_grab_focus(GTK_WIDGET(View()));
    ASSERT_TRUE(IterateUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(View())); }));
  }
  // The text view's own context menu, which it keeps among its children.
  bool EditorsOwnMenuShown() {
    for (Gtk::Widget* child = Editor().get_first_child(); child;
         child = child->get_next_sibling()) {
      if (dynamic_cast<Gtk::Popover*>(child) && child->get_visible()) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(CommandKeysTest, EveryKeyOfTheTableIsOneGtkKnows) {
  for (const TCommand& command : Commands()) {
    for (std::string_view key : command.keys) {
      guint keyval = 0;
      GdkModifierType modifiers{};
      EXPECT_TRUE(gtk_accelerator_parse(Accelerator(key).c_str(), &keyval, &modifiers)) << key;
      EXPECT_NE(keyval, 0u) << key;
    }
  }
}

// The menu item shows the table's key; its own stored shortcut must be the same key.
TEST_F(CommandKeysTest, TheEditorsMenuItemHasTheRefreshKeyAsItsShortCut) {
  EXPECT_EQ(AcceleratorOf(Form().N1->ShortCut()), Accelerator(CommandOf("refresh").keys.front()));
}

TEST_F(CommandKeysTest, TheWindowsKeysWorkWithTheFocusInEitherPane) {
  int closes = 0;
  Form().Window().OnClose = [&](TCloseAction& action) {
    ++closes;
    action = caNone;
  };
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(View());
  FocusPreview();
  PressKey(XK_w, {XK_Control_L});
  PressKey(XK_q, {XK_Control_L});
  EXPECT_EQ(closes, 2);
  PressKey(XK_I, {XK_Control_L, XK_Shift_L});
  EXPECT_TRUE(IterateUntil([&] { return webkit_web_inspector_get_web_view(inspector); }));
  webkit_web_inspector_close(inspector);
}

// The editor's keys are those of its menu: settings that dropped the menu leave F5 without a
// command, and the menu keys open the text view's own menu, as a right click does.
TEST_F(CommandKeysTest, AnEditorWithoutItsMenuHasNeitherItsRefreshKeyNorItsMenu) {
  const int& clicks = CountClicks();
  Form().Memo1->SetPopupMenu(nullptr);
  PressKey(XK_F5);
  // The view's own menu takes the keyboard, where the fixture does not count the key's release.
  FakeKey(Form().Window(), XK_Menu, {});
  EXPECT_TRUE(IterateUntil([&] { return EditorsOwnMenuShown(); }));
  EXPECT_FALSE(Form().PopupMenuView().Popover().get_visible());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(LoadsFinished(), 1);
}

TEST(CommandHelpTest, TheHelpNamesEveryCommandAfterItsKeys) {
  TProgramCopy program;
  program.Launch({"--help"}, false);
  ASSERT_EQ(program.WaitForExit(), 0);
  for (const TCommand& command : Commands()) {
    bool named = false;
    // Keys too long for their column have what they do on the next line.
    bool afterKeys = false;
    std::istringstream lines(program.Output());
    for (std::string line; std::getline(lines, line);) {
      const bool keys = line.starts_with("  " + std::string(command.keys.front()));
      named = named || ((keys || (afterKeys && line.starts_with("   "))) &&
                        line.ends_with(" " + std::string(command.name)));
      afterKeys = keys;
    }
    EXPECT_TRUE(named) << command.name;
  }
}

// The menu keys in the program as it is run, not in a window of the tests' own: in the editor
// at the start, and in the web view after a Tab.
TEST(ProgramMenuKeysTest, MenuAndShiftF10OpenTheMenuOfThePaneThatHasTheFocus) {
  struct TMenuKey {
    const char* name;
    unsigned key;
    std::vector<unsigned> modifiers;
  };
  for (bool inPreview : {false, true}) {
    for (const TMenuKey& key :
         {TMenuKey{"Menu", XK_Menu, {}}, {"Shift+F10", XK_F10, {XK_Shift_L}}}) {
      SCOPED_TRACE(std::string(inPreview ? "preview, " : "editor, ") + key.name);
      TProgramCopy program;
      ASSERT_TRUE(program.Start());
      if (inPreview) program.PressKey(XK_Tab);
      program.PressKey(key.key, key.modifiers);
      EXPECT_TRUE(program.WaitForMenu());
    }
  }
}
