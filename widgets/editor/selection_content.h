#pragma once

#include <gdk/gdk.h>
#include <gtk/gtk.h>

// A text buffer's selection as other programs get it: the buffer's LF line breaks and none of the
// soft breaks of long lines (line_breaks.h), in GTK's one copy of it; nothing when nothing is
// selected.
GBytes* SelectionForOtherPrograms(GtkTextBuffer* buffer);

// Clipboard content that is `buffer`'s selection at the moment a program reads it, as above;
// a new reference.
GdkContentProvider* NewSelectionContent(GtkTextBuffer* buffer);

// Clipboard content that is `text`, which it takes over; a new reference.
GdkContentProvider* NewTextContent(GBytes* text);
