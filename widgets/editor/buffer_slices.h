#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <string_view>

// Where a slice from `start` of about `chars` characters ends: at the next line's start, or at
// `end`. GTK finds both in its tree of lines without walking the text.
GtkTextIter SliceEnd(const GtkTextIter& start, const GtkTextIter& end, int chars);

// Hands the text between `start` and `end` to `visit` in slices of whole lines of about a
// million characters (a longer line is one slice), so that a large text is never copied whole.
void VisitBufferText(GtkTextBuffer* buffer, GtkTextIter start, const GtkTextIter& end,
                     const std::function<void(std::string_view slice)>& visit);

// The same slices as the editor's text (line_breaks.h): CR LF line breaks, no soft breaks. They
// are visited on a thread of their own while the next are read; what `visit` throws is thrown
// here, and no slice is read after it.
void VisitShownText(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end,
                    const std::function<void(std::string_view slice)>& visit);
// The text between `start` and `end`, from GTK's one copy of it.
std::string BufferText(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end);
