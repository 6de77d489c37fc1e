#include "widgets/soft_breaks.h"

#include <cstring>
#include <memory>

#include "components/line_breaks.h"
#include "widgets/buffer_slices.h"

namespace {

// The bytes of the line break that ends the line of `iter`: CR LF, a soft break, or none at the
// end of the text.
int DelimiterBytes(const GtkTextIter& iter) {
  GtkTextIter end = iter;
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  if (gtk_text_iter_is_end(&end)) return 0;
  return gtk_text_iter_get_char(&end) == '\r' ? 2 : 1;
}

// A place to break `run` near `at` (a byte offset within it) that splits no character and keeps
// a combining mark with its base.
std::size_t BreakPlace(std::string_view run, std::size_t at) {
  while (at < run.size()) {
    const char* p = run.data() + at;
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80 &&
        !g_unichar_ismark(g_utf8_get_char_validated(p, static_cast<gssize>(run.size() - at))))
      break;
    ++at;
  }
  return at;
}

// Appends `run` (no line breaks) with a soft break every SoftPieceBytes, the first after
// `first` bytes.
void AppendBrokenRun(std::string& out, std::string_view run, std::size_t first) {
  std::size_t from = 0;
  for (std::size_t at = BreakPlace(run, first); at < run.size();
       at = BreakPlace(run, at + SoftPieceBytes)) {
    out.append(run.substr(from, at - from)).push_back('\n');
    from = at;
  }
  out.append(run.substr(from));
}

// The length of the longest run of `text` without a line break.
std::size_t LongestRun(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    longest = std::max(longest, (end == std::string_view::npos ? text.size() : end) - start);
    if (end == std::string_view::npos) return longest;
    start = end + 1;
  }
}

}  // namespace

std::optional<std::string> WithSoftBreaks(const GtkTextIter& position, std::string_view text,
                                          bool& endsInBreak) {
  endsInBreak = false;
  const auto before = static_cast<std::size_t>(gtk_text_iter_get_line_index(&position));
  const auto after = static_cast<std::size_t>(gtk_text_iter_get_bytes_in_line(&position)) - before -
                     static_cast<std::size_t>(DelimiterBytes(position));
  // The insert's first run joins the piece in front of it, its last the piece behind it.
  const std::size_t firstLength = std::min(text.find('\n'), text.size());
  const std::size_t lastLength = text.size() - std::min(text.rfind('\n') + 1, text.size());
  if (LongestRun(text) <= SoftPieceBytes && before + firstLength <= 2 * SoftPieceBytes &&
      lastLength + after <= 2 * SoftPieceBytes)
    return std::nullopt;
  std::string result;
  result.reserve(text.size() + text.size() / SoftPieceBytes + 2);
  std::size_t start = 0;
  bool firstRun = true;
  while (true) {
    const std::size_t end = text.find(LineBreak, start);
    const std::string_view run =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t first = SoftPieceBytes;
    if (firstRun && before > 0 && before + std::min(run.size(), SoftPieceBytes) > SoftPieceBytes)
      result.push_back('\n');  // the piece in front is full: this run starts a new one
    else if (firstRun)
      first = SoftPieceBytes - std::min(before, SoftPieceBytes);
    AppendBrokenRun(result, run, first);
    firstRun = false;
    if (end == std::string_view::npos) break;
    result += LineBreak;
    start = end + LineBreak.size();
  }
  const std::size_t lastPiece =
      result.size() - std::min(result.size(), result.find_last_of('\n') + 1);
  if (after > 0 && lastPiece > 0 && lastPiece + after > 2 * SoftPieceBytes) {
    result.push_back('\n');
    endsInBreak = true;
  }
  if (result == text) return std::nullopt;
  return result;
}

std::size_t SoftBreaksIn(std::string_view text, char before) {
  std::size_t count = 0;
  for (const char *p = text.data(), *end = p + text.size();
       p < end && (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
    count += (p == text.data() ? before : p[-1]) != '\r';
  return count;
}

void AppendWithoutSoftBreaks(std::string& out, std::string_view text, char before) {
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    if ((at == 0 ? before : text[at - 1]) == '\r') continue;
    out.append(text.substr(from, at - from));
    from = at + 1;
  }
  out.append(text.substr(from));
}

bool IsSoftBreakAt(const GtkTextIter& iter) {
  if (gtk_text_iter_get_char(&iter) != '\n') return false;
  GtkTextIter previous = iter;
  return !gtk_text_iter_backward_char(&previous) || gtk_text_iter_get_char(&previous) != '\r';
}

namespace {

char CharBefore(const GtkTextIter& iter) {
  GtkTextIter previous = iter;
  if (!gtk_text_iter_backward_char(&previous)) return 0;
  const gunichar c = gtk_text_iter_get_char(&previous);
  return c < 0x80 ? static_cast<char>(c) : 'x';
}

}  // namespace

void TSoftBreakCount::Inserted(const GtkTextIter& end, std::string_view text) {
  // The character in front matters only to an LF at the very start.
  char before = 0;
  if (text.starts_with('\n')) {
    GtkTextIter start = end;
    gtk_text_iter_backward_chars(
        &start, static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))));
    before = CharBefore(start);
  }
  count_ += SoftBreaksIn(text, before);
}

void TSoftBreakCount::Deleting(const GtkTextIter& start, const GtkTextIter& end) {
  if (count_ == 0) return;
  if (gtk_text_iter_is_start(&start) && gtk_text_iter_is_end(&end)) {
    count_ = 0;
    return;
  }
  char before = CharBefore(start);
  VisitBufferText(Buffer(), start, end, [&](std::string_view slice) {
    count_ -= SoftBreaksIn(slice, before);
    before = slice.empty() ? before : slice.back();
  });
}

namespace {

GtkTextIter Cursor(GtkTextBuffer* buffer) {
  GtkTextIter cursor;
  gtk_text_buffer_get_iter_at_mark(buffer, &cursor, gtk_text_buffer_get_insert(buffer));
  return cursor;
}

// Backspace just after a soft break takes the character before it, and Delete just before one
// the character after it, as they would without the break.
void StepOverSoftBreak(GtkTextView* view, bool backward) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  if (gtk_text_buffer_get_has_selection(buffer)) return;
  GtkTextIter at = Cursor(buffer);
  if (backward && !gtk_text_iter_backward_char(&at)) return;
  if (!IsSoftBreakAt(at)) return;
  if (!backward) gtk_text_iter_forward_char(&at);
  gtk_text_buffer_place_cursor(buffer, &at);
}

}  // namespace

void StepOverSoftBreaks(GtkTextView* view) {
  g_signal_connect(
      view, "backspace",
      G_CALLBACK(+[](GtkTextView* edited, gpointer) { StepOverSoftBreak(edited, true); }), nullptr);
  g_signal_connect(view, "delete-from-cursor",
                   G_CALLBACK(+[](GtkTextView* edited, GtkDeleteType type, gint count, gpointer) {
                     if (type == GTK_DELETE_CHARS && count == 1) StepOverSoftBreak(edited, false);
                   }),
                   nullptr);
}

std::string TextWithoutSoftBreaks(GtkTextBuffer* buffer, const GtkTextIter& start,
                                  const GtkTextIter& end) {
  std::string text;
  VisitWithoutSoftBreaks(buffer, start, end, [&](std::string_view slice) { text += slice; });
  return text;
}

void VisitWithoutSoftBreaks(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end,
                            const std::function<void(std::string_view slice)>& visit) {
  char before = CharBefore(start);
  std::string kept;
  VisitBufferText(buffer, start, end, [&](std::string_view slice) {
    kept.clear();
    AppendWithoutSoftBreaks(kept, slice, before);
    if (!slice.empty()) before = slice.back();
    visit(kept);
  });
}

namespace {

// Whether the line before the one that starts at `lineStart` ends in a soft break.
bool AfterSoftBreak(const GtkTextIter& lineStart) {
  GtkTextIter previous = lineStart;
  return gtk_text_iter_backward_char(&previous) && IsSoftBreakAt(previous);
}

}  // namespace

std::pair<GtkTextIter, GtkTextIter> EditorLineBounds(GtkTextBuffer* buffer, int index, bool last) {
  GtkTextIter start;
  if (last) {
    gtk_text_buffer_get_end_iter(buffer, &start);
    gtk_text_iter_set_line_offset(&start, 0);
    while (AfterSoftBreak(start)) gtk_text_iter_backward_line(&start);
  } else {
    gtk_text_buffer_get_start_iter(buffer, &start);
    for (int line = 0; line < index && gtk_text_iter_forward_line(&start);)
      if (!AfterSoftBreak(start)) ++line;
  }
  GtkTextIter end = start;
  while (true) {
    if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
    if (!IsSoftBreakAt(end)) return {start, end};
    gtk_text_iter_forward_char(&end);
  }
}
