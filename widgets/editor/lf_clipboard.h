#pragma once

#include <gtkmm/textview.h>

// What goes out of `view` to other programs has LF line breaks and none of the soft breaks of
// long lines, so that a paste into a terminal or another Linux program brings no CR: copy and cut
// onto the clipboard, and the selection itself as the primary selection that a middle click
// pastes. What comes in goes through the editor's own insert, which makes its line breaks LF.
void CopyWithLfLineBreaks(Gtk::TextView& view);
