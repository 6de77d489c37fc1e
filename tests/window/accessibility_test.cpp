/*
 * Checks what assistive technology learns about the window, at two levels. The first two tests
 * stay in the test process and ask GTK for the roles and properties set on the widgets, comparing
 * each through a helper that turns GTK's mismatch report into a string. The last one starts a
 * separate copy of the program on a session bus made for the test and reads the tree of accessible
 * objects from that bus, so it also sees what the web engine contributes for the page.
 */
#include <X11/keysym.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string_view>

#include "preview/script_dialog_view.h"
#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/program_copy.h"
#include "tests/window/screen_reader.h"
#include "tests/window/session_bus.h"
#include "tests/window/wait_until.h"

namespace {

GtkAccessible* Accessible(Gtk::Widget& widget) {
  return GTK_ACCESSIBLE(widget.gobj());
}

// Empty when `accessible` has `property` with the value given, else what it has instead.
template <class Value>
std::string Property(GtkAccessible* accessible, GtkAccessibleProperty property, Value value) {
  // GTK returns null on a match, otherwise a newly allocated string that the caller has to free,
  // hence the copy before g_free. With null mapped to the empty string, comparing with "" passes
  // on a match and prints the actual value on a failure.
  char* mismatch = gtk_test_accessible_check_property(accessible, property, value);
  std::string text = mismatch ? mismatch : "";
  g_free(mismatch);
  return text;
}

}  // namespace

TEST_F(MainWindowTest, ScreenReadersHearTheEditorThePreviewAndTheSplitterByName) {
  GtkAccessible* editor = Accessible(Editor());
  EXPECT_TRUE(gtk_test_accessible_has_role(editor, GTK_ACCESSIBLE_ROLE_TEXT_BOX));
  EXPECT_EQ(Property(editor, GTK_ACCESSIBLE_PROPERTY_LABEL, "代码编辑器"), "");
  EXPECT_EQ(Property(editor, GTK_ACCESSIBLE_PROPERTY_MULTI_LINE, TRUE), "");

  GtkAccessible* preview = GTK_ACCESSIBLE(View());
  EXPECT_TRUE(gtk_test_accessible_has_role(preview, GTK_ACCESSIBLE_ROLE_DOCUMENT));
  EXPECT_EQ(Property(preview, GTK_ACCESSIBLE_PROPERTY_LABEL, "预览"), "");

  GtkAccessible* splitter = Accessible(Form().Splitter1->Widget());
  EXPECT_TRUE(gtk_test_accessible_has_role(splitter, GTK_ACCESSIBLE_ROLE_SEPARATOR));
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_LABEL, "分隔条"), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_ORIENTATION, GTK_ORIENTATION_VERTICAL), "");
  // The value passes through a variadic call that reads a double for this property, so the literal
  // needs its decimal point: the compiler would not convert a plain 289.
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 289.0), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, 527.0), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_KEY_SHORTCUTS, "F8"), "");

  // The value follows the splitter.
  Form().Memo1->SetWidth(200);
  // The splitter's position is awaited first, because the new width may reach it only in a later
  // pass of the main loop.
  ASSERT_TRUE(IterateUntil([&] { return Form().Splitter1->Left() == 200; }));
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 200.0), "");
}

TEST_F(MainWindowTest, AScriptsBoxIsAnAlertNamedByItsTitleAndDescribedByItsMessage) {
  TScriptDialogView& box = Form().WebBrowser1->ScriptDialog();
  Form().N1Click(Form().N1);  // the template's alert("Hi")
  ASSERT_TRUE(IterateUntil([&] { return box.get_visible(); }));
  GtkAccessible* card = Accessible(box.Card());
  EXPECT_TRUE(gtk_test_accessible_has_role(card, GTK_ACCESSIBLE_ROLE_ALERT_DIALOG));
  EXPECT_EQ(Property(card, GTK_ACCESSIBLE_PROPERTY_LABEL, "此网页显示"), "");
  EXPECT_EQ(Property(card, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "Hi"), "");
}

// A screen reader reads the page inside the preview, as the engine hands it over through GTK's
// socket, and finds no object of the program's own that it would announce as an empty field.
TEST(ScreenReaderTest, ReadsTheHeadingOfThePageInThePreviewAndNoEmptyField) {
  // This is the version of the GTK library loaded at run time, not that of the headers the test
  // was built with.
  if (gtk_get_minor_version() < 14) {
    GTEST_SKIP() << "GTK " << gtk_get_major_version() << "." << gtk_get_minor_version()
                 << " cannot hand a web page to screen readers (GTK 4.14 can)";
  }
  // Declared before the program, so it is destroyed after it and the bus outlasts its client.
  TSessionBus bus;
  TProgramCopy program;
  constexpr std::string_view lines[] = {"<h1>Brambleby's heading</h1>", "<p>A paragraph.</p>"};
  // The text has to be in the state file before Start for the copy to find it; F5 then shows it in
  // the preview.
  WriteAll(program.StateFile(), StateFileOfLines(lines));
  ASSERT_TRUE(program.Start("", {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}}))
      << program.ErrorOutput();
  program.PressKey(XK_F5);

  std::vector<TAccessibleObject> tree;
  std::string why;
  // Searches anew on each call, since every poll below replaces the tree and would leave a stored
  // iterator dangling.
  const auto heading = [&tree] {
    return std::find_if(tree.begin(), tree.end(), [](const TAccessibleObject& object) {
      return object.role == TAccessibleRole::Heading && !object.inProgram;
    });
  };
  EXPECT_TRUE(WaitUntil([&] {
    tree = ReadAccessibleTree(bus.Address(), program.Pid(), why);
    return heading() != tree.end();
  })) << why
      << "\n"
      << Describe(tree);
  // The wait above only records a failure, so the end iterator can still turn up here and must not
  // be dereferenced.
  if (heading() != tree.end()) {
    EXPECT_EQ(heading()->text, "Brambleby's heading") << Describe(tree);
  }
  // A name or a text alone is enough to pass; only a field with neither fails.
  for (const TAccessibleObject& object : tree) {
    const bool field =
        object.role == TAccessibleRole::Text || object.role == TAccessibleRole::Entry;
    EXPECT_FALSE(object.inProgram && field && object.name.empty() && object.text.empty())
        << Describe(tree);
  }
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
}
