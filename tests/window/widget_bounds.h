#pragma once

#include <gtkmm/widget.h>

// Whether `widget` is drawn wholly inside `area`, one of its ancestors: nothing of it cut off.
bool LiesWithin(Gtk::Widget& widget, Gtk::Widget& area);
