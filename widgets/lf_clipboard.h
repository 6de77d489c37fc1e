#pragma once

#include <gtkmm/textview.h>

// Copy and cut out of `view` put its selection on the clipboard with LF line breaks, so that a
// paste into a terminal or another Linux program brings no CR; the view's own text keeps its.
void CopyWithLfLineBreaks(Gtk::TextView& view);
