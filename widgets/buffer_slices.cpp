/*
 * Copies a range out of a text buffer slice by slice and frees each slice after its visit, so the
 * view must not be kept; an empty range brings no visit.
 */
#include "widgets/buffer_slices.h"

#include <memory>

namespace {

constexpr int SliceBytes = 1 << 20;

}  // namespace

void VisitBufferText(GtkTextBuffer* buffer, GtkTextIter start, const GtkTextIter& end,
                     const std::function<void(std::string_view slice)>& visit) {
  while (gtk_text_iter_compare(&start, &end) < 0) {
    GtkTextIter sliceEnd = start;
    for (int bytes = 0; bytes < SliceBytes && gtk_text_iter_compare(&sliceEnd, &end) < 0;) {
      bytes += gtk_text_iter_get_bytes_in_line(&sliceEnd);
      // On the last line this moves to the buffer's end and returns false, so the slice still
      // includes that line.
      if (!gtk_text_iter_forward_line(&sliceEnd)) break;
    }
    // A whole-line step overshoots when the range ends within a line.
    if (gtk_text_iter_compare(&sliceEnd, &end) > 0) sliceEnd = end;
    const std::unique_ptr<char, decltype(&g_free)> slice(
        gtk_text_buffer_get_text(buffer, &start, &sliceEnd, TRUE), g_free);
    visit(slice.get());
    start = sliceEnd;
  }
}
