/*
 * Slices are appended to a string by an idle callback, while the buffer watch's hooks compare each
 * edit with the offset the copy has reached. That offset, in characters, is the state both sides
 * share. The last slice stops the idle source and moves the string out to the callback.
 */
#include "widgets/editor/idle_buffer_copy.h"

#include <glibmm/main.h>
#include <glibmm/utility.h>

#include <algorithm>
#include <utility>

#include "widgets/editor/buffer_slices.h"

namespace {

constexpr int SliceChars = 256 * 1024;

}  // namespace

// After input and drawing, which come first.
TIdleBufferCopy::TIdleBufferCopy(GtkTextBuffer* buffer, std::function<void(std::string)> done)
    : TBufferWatch(buffer),
      done_(std::move(done)),
      idle_(Glib::signal_idle().connect([this] { return CopySlice(); },
                                        Glib::PRIORITY_DEFAULT_IDLE)) {
  // Characters, not bytes: enough for ASCII, while other text makes the string grow.
  text_.reserve(static_cast<std::size_t>(gtk_text_buffer_get_char_count(buffer)));
}

TIdleBufferCopy::~TIdleBufferCopy() {
  // The idle callback captures `this`, so it must not outlive the object.
  idle_.disconnect();
}

bool TIdleBufferCopy::CopySlice() {
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_offset(Buffer(), &start, copied_);
  gtk_text_buffer_get_end_iter(Buffer(), &end);
  const GtkTextIter sliceEnd = SliceEnd(start, end, SliceChars);
  const auto slice =
      Glib::make_unique_ptr_gfree(gtk_text_buffer_get_text(Buffer(), &start, &sliceEnd, TRUE));
  text_ += slice.get();
  copied_ = gtk_text_iter_get_offset(&sliceEnd);
  if (!gtk_text_iter_is_end(&sliceEnd)) return true;
  // Done is told last, and must not end this copy.
  copying_ = false;
  done_(std::move(text_));
  return false;
}

void TIdleBufferCopy::Inserted(const GtkTextIter& end, std::string_view text) {
  if (!Copying()) return;
  const auto characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
  // Back from the insert's end to its start: 5 characters ending at 105 began at 100.
  ChangedAt(gtk_text_iter_get_offset(&end) - static_cast<int>(characters));
}

void TIdleBufferCopy::Deleting(const GtkTextIter& start, const GtkTextIter& end) {
  ChangedAt(std::min(gtk_text_iter_get_offset(&start), gtk_text_iter_get_offset(&end)));
}

void TIdleBufferCopy::ChangedAt(int offset) {
  // With 100 characters copied, a change at 100 falls in the next slice; one at 99 starts over.
  if (!Copying() || offset >= copied_) return;
  text_.clear();
  copied_ = 0;
}
