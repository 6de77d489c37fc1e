#include "widgets/editor/text_replace.h"

#include <utility>

TReplaceAll::TReplaceAll(GtkTextView* view, const TSearchableText& text,
                         const TSearchPattern& pattern, std::vector<TMatch> matches,
                         std::string with)
    : view_(view),
      buffer_(gtk_text_view_get_buffer(view)),
      text_(text),
      pattern_(pattern),
      matches_(std::move(matches)),
      with_(std::move(with)),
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
  while (replaced_ < matches_.size()) {
    const TMatch& match = matches_[matches_.size() - 1 - replaced_];
    const std::string replacement = pattern_.Replacement(text_.Text(), match, with_);
    GtkTextIter start = text_.StartIter(buffer_, match.start);
    GtkTextIter end = text_.EndIter(buffer_, match.end);
    gtk_text_buffer_delete(buffer_, &start, &end);
    gtk_text_buffer_insert(buffer_, &start, replacement.data(),
                           static_cast<int>(replacement.size()));
    ++replaced_;
    if (replaced_ % 32 == 0 && g_get_monotonic_time() >= until) break;
  }
  return replaced_ == matches_.size();
}
