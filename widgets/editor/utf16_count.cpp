/*
 * Adds GTK's character count to a running tally of two-unit characters, which inserts and
 * deletions adjust once it is set.
 */
#include "widgets/editor/utf16_count.h"

#include <string_view>

#include "components/text_encoding.h"
#include "widgets/editor/buffer_slices.h"

void TUtf16Count::Inserted(const GtkTextIter&, std::string_view text) {
  if (astral_) *astral_ += CharactersBeyondBasicPlane(text);
}

// Has to run before the text goes, since AstralIn still reads it from the buffer.
void TUtf16Count::Deleting(const GtkTextIter& start, const GtkTextIter& end) {
  if (gtk_text_iter_is_start(&start) && gtk_text_iter_is_end(&end)) {
    // An emptied buffer holds none, so the tally becomes known here even if it was never counted.
    astral_ = 0;
  } else if (astral_ && *astral_ > 0) {
    *astral_ -= AstralIn(start, end);
  }
}

std::size_t TUtf16Count::Units() {
  if (!astral_) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(Buffer(), &start, &end);
    astral_ = AstralIn(start, end);
  }
  // One letter and one astral character give 2 + 1 = 3 units.
  return static_cast<std::size_t>(gtk_text_buffer_get_char_count(Buffer())) + *astral_;
}

std::size_t TUtf16Count::AstralIn(const GtkTextIter& start, const GtkTextIter& end) const {
  std::size_t count = 0;
  VisitBufferText(Buffer(), start, end,
                  [&](std::string_view slice) { count += CharactersBeyondBasicPlane(slice); });
  return count;
}
