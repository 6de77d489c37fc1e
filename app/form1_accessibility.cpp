#include "app/form1_accessibility.h"

#include "app/Unit1.h"
#include "app/command_table.h"
#include "widgets/accessible.h"

void NameForScreenReaders(TForm1& form) {
  Gtk::TextView& editor = form.EditControl().View();
  SetAccessibleLabel(editor, "代码编辑器");
  gtk_accessible_update_property(GTK_ACCESSIBLE(editor.gobj()), GTK_ACCESSIBLE_PROPERTY_MULTI_LINE,
                                 TRUE, -1);
  Gtk::Widget& preview = *Glib::wrap(GTK_WIDGET(form.WebBrowser1->View()));
  SetAccessibleRole(preview, GTK_ACCESSIBLE_ROLE_DOCUMENT);
  SetAccessibleLabel(preview, "预览");
  SetAccessibleLabel(form.Splitter1->Widget(), "分隔条");
  // The key that reaches it: it takes the focus for nothing else.
  gtk_accessible_update_property(GTK_ACCESSIBLE(form.Splitter1->Widget().gobj()),
                                 GTK_ACCESSIBLE_PROPERTY_KEY_SHORTCUTS,
                                 std::string(CommandOf("splitter").keys.front()).c_str(), -1);
}
