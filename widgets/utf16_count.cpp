/*
 * Adds a running count of characters beyond the basic plane to GTK's own character count. The
 * first call of Units scans the buffer if the count is not yet known; from then on the two signal
 * handlers adjust it.
 */
#include "widgets/utf16_count.h"

#include <string_view>

#include "components/text_encoding.h"
#include "widgets/buffer_slices.h"

TUtf16Count::TUtf16Count(GtkTextBuffer* buffer) : buffer_(buffer) {
  // After the insert, so that only what went in is counted; before a deletion, while the text is
  // still there.
  g_signal_connect_after(
      buffer, "insert-text",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter*, gchar* text, gint length, gpointer self) {
        auto& count = *static_cast<TUtf16Count*>(self);
        // While the count is unknown nothing is added: the later scan will find this text too.
        if (count.astral_)
          *count.astral_ += CharactersBeyondBasicPlane({text, static_cast<std::size_t>(length)});
      }),
      this);
  g_signal_connect(
      buffer, "delete-range",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self) {
        auto& count = *static_cast<TUtf16Count*>(self);
        // With the whole text going, the count is 0 without a scan, even if it was unknown before.
        if (gtk_text_iter_is_start(start) && gtk_text_iter_is_end(end)) {
          count.astral_ = 0;
        } else if (count.astral_ && *count.astral_ > 0) {
          *count.astral_ -= count.AstralIn(*start, *end);
        }
      }),
      this);
}

TUtf16Count::~TUtf16Count() {
  // The handlers hold `this`, so they must go first; the buffer has to be still alive here.
  g_signal_handlers_disconnect_by_data(buffer_, this);
}

std::size_t TUtf16Count::Units() {
  if (!astral_) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer_, &start, &end);
    astral_ = AstralIn(start, end);
  }
  // For "a" and one emoji: 2 characters + 1 beyond the plane = 3 units.
  return static_cast<std::size_t>(gtk_text_buffer_get_char_count(buffer_)) + *astral_;
}

std::size_t TUtf16Count::AstralIn(const GtkTextIter& start, const GtkTextIter& end) const {
  std::size_t count = 0;
  VisitBufferText(buffer_, start, end,
                  [&](std::string_view slice) { count += CharactersBeyondBasicPlane(slice); });
  return count;
}
