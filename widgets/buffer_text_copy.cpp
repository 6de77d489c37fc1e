#include "widgets/buffer_text_copy.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

TBufferTextCopy::TBufferTextCopy(GtkTextBuffer* buffer, std::function<void()> changed)
    : buffer_(buffer), changed_(std::move(changed)) {
  // After the buffer's own handler: an insert that a handler before it stops (to put in other
  // text instead) is not taken, and the iterator then points past the text that went in.
  g_signal_connect_after(buffer_, "insert-text", G_CALLBACK(Inserted), this);
  // Before it: the range still holds what goes.
  g_signal_connect(buffer_, "delete-range", G_CALLBACK(Deleting), this);
}

TBufferTextCopy::~TBufferTextCopy() {
  g_signal_handlers_disconnect_by_data(buffer_, this);
}

void TBufferTextCopy::Inserted(GtkTextBuffer*, GtkTextIter* end, const char* text, int length,
                               TBufferTextCopy* self) {
  const std::string_view inserted(text, static_cast<std::size_t>(length));
  const auto characters = g_utf8_strlen(text, length);
  self->text_.Insert(static_cast<std::size_t>(gtk_text_iter_get_offset(end) - characters),
                     inserted);
  self->changed_();
}

void TBufferTextCopy::Deleting(GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end,
                               TBufferTextCopy* self) {
  const int from = gtk_text_iter_get_offset(start);
  const int to = gtk_text_iter_get_offset(end);
  // The buffer takes the range in either order.
  self->text_.Erase(static_cast<std::size_t>(std::min(from, to)),
                    static_cast<std::size_t>(std::abs(to - from)));
  self->changed_();
}
