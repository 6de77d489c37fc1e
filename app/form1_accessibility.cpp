#include "app/form1_accessibility.h"

#include "app/Unit1.h"
#include "app/command_table.h"
#include "widgets/accessible.h"

namespace {

// The engine (WebKitGTK 2.52) keeps an editable text view of no size inside the web view that the
// page never shows: a screen reader would find an empty, unnamed field beside the page. The page
// itself reaches screen readers through an accessible object of its own, no widget.
void HideTheEnginesTextViews(Gtk::Widget& preview) {
  for (GtkWidget* child = gtk_widget_get_first_child(preview.gobj()); child;
       child = gtk_widget_get_next_sibling(child)) {
    if (GTK_IS_TEXT_VIEW(child)) HideFromScreenReaders(child);
  }
}

}  // namespace

void NameForScreenReaders(TForm1& form) {
  Gtk::TextView& editor = form.EditControl().View();
  SetAccessibleLabel(editor, "代码编辑器");
  gtk_accessible_update_property(GTK_ACCESSIBLE(editor.gobj()), GTK_ACCESSIBLE_PROPERTY_MULTI_LINE,
                                 TRUE, -1);
  Gtk::Widget& preview = *Glib::wrap(GTK_WIDGET(form.WebBrowser1->View()));
  SetAccessibleRole(preview, GTK_ACCESSIBLE_ROLE_DOCUMENT);
  SetAccessibleLabel(preview, "预览");
  HideTheEnginesTextViews(preview);
  SetAccessibleLabel(form.Splitter1->Widget(), "分隔条");
  // The key that reaches it: it takes the focus for nothing else.
  gtk_accessible_update_property(GTK_ACCESSIBLE(form.Splitter1->Widget().gobj()),
                                 GTK_ACCESSIBLE_PROPERTY_KEY_SHORTCUTS,
                                 std::string(CommandOf("splitter").keys.front()).c_str(), -1);
}
