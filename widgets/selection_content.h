#pragma once

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>

// A text buffer's selection as other programs get it: LF line breaks and none of the soft breaks
// of long lines; nothing when nothing is selected.
std::optional<std::string> SelectionForOtherPrograms(GtkTextBuffer* buffer);

// Clipboard content that is `buffer`'s selection at the moment a program reads it, as above;
// a new reference.
GdkContentProvider* NewSelectionContent(GtkTextBuffer* buffer);

// Clipboard content that is `text`; a new reference.
GdkContentProvider* NewTextContent(const std::string& text);
