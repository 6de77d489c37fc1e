/*
 * Reads ranges of a text buffer, whole or in slices that end inside a line only where the range
 * does. Both visitors step through SliceEnd, each slice starting where the last ended. One calls
 * back directly; the other feeds a pipe that can stop the reading early.
 */
#include "widgets/editor/buffer_slices.h"

#include <glibmm/utility.h>

#include "widgets/editor/shown_text_pipe.h"

namespace {

constexpr int SliceChars = 1 << 20;

}  // namespace

GtkTextIter SliceEnd(const GtkTextIter& start, const GtkTextIter& end, int chars) {
  GtkTextIter sliceEnd = start;
  gtk_text_iter_forward_chars(&sliceEnd, chars);
  // A landing on a line's start is kept, as moving on would add a whole line: with lines starting
  // at 0, 10 and 25, ten characters from 0 end at 10, ten from 10 at 25.
  if (!gtk_text_iter_starts_line(&sliceEnd)) gtk_text_iter_forward_line(&sliceEnd);
  return gtk_text_iter_compare(&sliceEnd, &end) > 0 ? end : sliceEnd;
}

void VisitBufferText(GtkTextBuffer* buffer, GtkTextIter start, const GtkTextIter& end,
                     const std::function<void(std::string_view slice)>& visit) {
  while (gtk_text_iter_compare(&start, &end) < 0) {
    const GtkTextIter sliceEnd = SliceEnd(start, end, SliceChars);
    const auto slice =
        Glib::make_unique_ptr_gfree(gtk_text_buffer_get_text(buffer, &start, &sliceEnd, TRUE));
    visit(slice.get());
    start = sliceEnd;
  }
}

// Each slice is read here, where the buffer lives, while the one before is visited.
void VisitShownText(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end,
                    const std::function<void(std::string_view slice)>& visit) {
  TShownTextPipe pipe(visit);
  for (GtkTextIter from = start; gtk_text_iter_compare(&from, &end) < 0;) {
    const GtkTextIter sliceEnd = SliceEnd(from, end, SliceChars);
    if (!pipe.Push(gtk_text_buffer_get_text(buffer, &from, &sliceEnd, TRUE))) break;
    from = sliceEnd;
  }
  // An early stop comes through here too.
  pipe.Finish();
}

std::string BufferText(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end) {
  return Glib::convert_return_gchar_ptr_to_stdstring(
      gtk_text_buffer_get_text(buffer, &start, &end, TRUE));
}
