#include <gtk/gtk.h>

#include "preview/script_dialog_view.h"
#include "tests/window/main_window_fixture.h"

namespace {

GtkAccessible* Accessible(Gtk::Widget& widget) {
  return GTK_ACCESSIBLE(widget.gobj());
}

// Empty when `accessible` has `property` with the value given, else what it has instead.
template <class Value>
std::string Property(GtkAccessible* accessible, GtkAccessibleProperty property, Value value) {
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
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 289.0), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, 527.0), "");
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_KEY_SHORTCUTS, "F8"), "");

  // The value follows the splitter.
  Form().Memo1->SetWidth(200);
  ASSERT_TRUE(IterateUntil([&] { return Form().Splitter1->Left() == 200; }));
  EXPECT_EQ(Property(splitter, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 200.0), "");
}

TEST_F(MainWindowTest, AScriptsBoxIsAnAlertNamedByItsTitleAndDescribedByItsMessage) {
  TScriptDialogView& box = Form().WebBrowser1->ScriptDialog();
  Form().N1Click(Form().N1);  // the template's alert("Hi")
  ASSERT_TRUE(IterateUntil([&] { return box.get_visible(); }));
  GtkAccessible* card = Accessible(box.Card());
  EXPECT_TRUE(gtk_test_accessible_has_role(card, GTK_ACCESSIBLE_ROLE_ALERT_DIALOG));
  EXPECT_EQ(Property(card, GTK_ACCESSIBLE_PROPERTY_LABEL, "JavaScript - about:blank"), "");
  EXPECT_EQ(Property(card, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "Hi"), "");
}
