#pragma once

#include <gtkmm/textview.h>

// What goes out of `view` to other programs has LF line breaks and none of the soft breaks of
// long lines, so that a paste into a terminal or another Linux program brings no CR: copy and cut
// onto the clipboard, and the selection itself as the primary selection that a middle click
// pastes. The view's own text keeps its line breaks.
void CopyWithLfLineBreaks(Gtk::TextView& view);
