#pragma once

#include <gtk/gtk.h>

// GTK moves the cursor left and right in visual order, and the cost of that grows with the square
// of the line's length (seconds on a line of 10 000 characters, minutes on one of a million). On a
// long line (soft_breaks.h) the arrows move it in the text's own order instead, one grapheme at a
// time, looking only at the characters around it. The view's animated scroll to the moved cursor
// lays out and draws the long line's pieces in sight once a frame for some 200 ms, so there it
// jumps to the cursor at once.

// Takes the left and right movements of `view` on long lines, and its scroll to the cursor after
// every movement there.
void MoveLogicallyOnLongLines(GtkTextView* view);
