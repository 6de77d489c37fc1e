#include "widgets/accessible.h"

void SetAccessibleLabel(Gtk::Widget& widget, const std::string& label) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 label.c_str(), -1);
}

void SetAccessibleRole(Gtk::Widget& widget, GtkAccessibleRole role) {
  g_object_set(widget.gobj(), "accessible-role", role, nullptr);
}

// Its hidden state is not enough: GTK 4.18 still hands such a child of the web view to screen
// readers.
void HideFromScreenReaders(GtkWidget* widget) {
  g_object_set(widget, "accessible-role", GTK_ACCESSIBLE_ROLE_NONE, nullptr);
}

void MarkAsAlert(Gtk::Widget& box) {
  SetAccessibleRole(box, GTK_ACCESSIBLE_ROLE_ALERT_DIALOG);
}

void DescribeAlert(Gtk::Widget& box, const std::string& title, const std::string& message) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(box.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 title.c_str(), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 message.c_str(), -1);
}
