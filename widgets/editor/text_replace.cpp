#include "widgets/editor/text_replace.h"

#include "components/line_breaks.h"

#include <utility>

namespace {

// Matches within this many bytes of text are replaced as one stretch. Fewer, longer stretches make
// undo quicker, but the frame after a stretch on screen lays out all of its lines: at 64 KiB that
// frame held the loop for about 100 ms, at 32 KiB it is no longer than a step, and undo takes as
// long as before.
constexpr std::size_t StretchBytes = 32 * 1024;

// The characters between `start` and `end`, not counting the soft breaks among them.
long TextCharacters(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end) {
  gchar* screen = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  long characters = 0;
  for (const gchar* c = screen; *c; c = g_utf8_next_char(c))
    if (*c != SoftBreak) ++characters;
  g_free(screen);
  return characters;
}

}  // namespace

TReplaceAll::TReplaceAll(GtkTextView* view, const TSearchableText& text,
                         const TSearchPattern& pattern, std::vector<TMatch> matches,
                         std::string with)
    : view_(view),
      buffer_(gtk_text_view_get_buffer(view)),
      text_(text),
      pattern_(pattern),
      matches_(std::move(matches)),
      with_(std::move(with)),
      next_(matches_.size()),
      wasEditable_(gtk_text_view_get_editable(view)) {
  g_object_ref(buffer_);
  gtk_text_view_set_editable(view_, FALSE);
  gtk_text_buffer_begin_user_action(buffer_);
}

TReplaceAll::~TReplaceAll() {
  gtk_text_buffer_end_user_action(buffer_);
  gtk_text_view_set_editable(view_, wasEditable_);
  g_object_unref(buffer_);
}

bool TReplaceAll::Step(gint64 microseconds) {
  const gint64 until = g_get_monotonic_time() + microseconds;
  while (next_ > 0 && !limitReached_ && g_get_monotonic_time() < until) {
    std::size_t first = next_ - 1;
    const std::size_t stretchEnd = matches_[first].endByte;
    while (first > 0 && stretchEnd - matches_[first - 1].startByte <= StretchBytes) --first;
    // Near the length limit the matches go one at a time, as far as they fit.
    if (!ReplaceStretch(first, next_) && !ReplaceStretch(first = next_ - 1, next_)) {
      limitReached_ = true;
      break;
    }
    replaced_ += next_ - first;
    next_ = first;
  }
  return next_ == 0 || limitReached_;
}

bool TReplaceAll::ReplaceStretch(std::size_t first, std::size_t end) {
  const std::string& text = text_.Text();
  const TMatch& from = matches_[first];
  const TMatch& to = matches_[end - 1];
  std::string stretch;
  for (std::size_t i = first, at = from.startByte; i < end; at = matches_[i++].endByte) {
    stretch.append(text, at, matches_[i].startByte - at);
    stretch += pattern_.Replacement(text, matches_[i], with_);
  }
  GtkTextIter start = text_.StartIter(buffer_, from.start);
  GtkTextIter stop = text_.EndIter(buffer_, to.end);
  GtkTextMark* mark = gtk_text_buffer_create_mark(buffer_, nullptr, &start, TRUE);
  gtk_text_buffer_delete(buffer_, &start, &stop);
  gtk_text_buffer_insert(buffer_, &start, stretch.data(), static_cast<int>(stretch.size()));
  GtkTextIter inserted;
  gtk_text_buffer_get_iter_at_mark(buffer_, &inserted, mark);
  gtk_text_buffer_delete_mark(buffer_, mark);
  if (TextCharacters(buffer_, inserted, start) >=
      g_utf8_strlen(stretch.data(), static_cast<gssize>(stretch.size())))
    return true;
  // The length limit cut the stretch short: what was there goes back in its place.
  gtk_text_buffer_delete(buffer_, &inserted, &start);
  gtk_text_buffer_insert(buffer_, &inserted, text.data() + from.startByte,
                         static_cast<int>(to.endByte - from.startByte));
  return false;
}
