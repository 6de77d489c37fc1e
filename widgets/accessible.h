#pragma once

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <string>

// What screen readers are told of a widget.

// The name they announce for `widget`.
void SetAccessibleLabel(Gtk::Widget& widget, const std::string& label);
// What `widget` is to them; only until the widget is first shown, as GTK fixes it then.
void SetAccessibleRole(Gtk::Widget& widget, GtkAccessibleRole role);
// Keeps `widget` from screen readers: they find no object for it. Before it is first shown.
void HideFromScreenReaders(GtkWidget* widget);
// A box that a page's script shows (alert, confirm, prompt) is an alert dialog to them; before the
// box is first shown.
void MarkAsAlert(Gtk::Widget& box);
// What such a box says: its title as its name, its message as its description.
void DescribeAlert(Gtk::Widget& box, const std::string& title, const std::string& message);
