/*
 * Repeats each insertion and deletion of a text buffer on a second text, by character offsets, and
 * runs the callback once the copy holds the change.
 */
#include "widgets/buffer_text_copy.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

TBufferTextCopy::TBufferTextCopy(GtkTextBuffer* buffer, std::function<void()> changed)
    : TBufferWatch(buffer), changed_(std::move(changed)) {}

void TBufferTextCopy::Inserted(const GtkTextIter& end, std::string_view text) {
  // The iterator stands behind the new text, and offsets count characters, not bytes: 3 characters
  // ending at offset 10 went in at 7.
  const auto characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
  text_.Insert(static_cast<std::size_t>(gtk_text_iter_get_offset(&end) - characters), text);
  changed_();
}

void TBufferTextCopy::Deleting(const GtkTextIter& start, const GtkTextIter& end) {
  const int from = gtk_text_iter_get_offset(&start);
  const int to = gtk_text_iter_get_offset(&end);
  // The buffer takes the range in either order.
  text_.Erase(static_cast<std::size_t>(std::min(from, to)),
              static_cast<std::size_t>(std::abs(to - from)));
  changed_();
}
