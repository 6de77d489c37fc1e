#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string_view>

// Hands the text between `start` and `end` to `visit` in slices of whole lines of about a
// million characters (a longer line is one slice), so that a large text is never copied whole.
void VisitBufferText(GtkTextBuffer* buffer, GtkTextIter start, const GtkTextIter& end,
                     const std::function<void(std::string_view slice)>& visit);
