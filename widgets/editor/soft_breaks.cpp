#include "widgets/editor/soft_breaks.h"

#include <algorithm>

#include "components/line_breaks.h"
#include "widgets/editor/buffer_slices.h"

bool IsLongLine(const GtkTextIter& iter) {
  return static_cast<std::size_t>(gtk_text_iter_get_bytes_in_line(&iter)) > LongLineBytes;
}

namespace {

// The bytes of the break that ends the line of `iter`: a line break or a soft break, none at the
// end of the text.
std::size_t DelimiterBytes(const GtkTextIter& iter) {
  GtkTextIter end = iter;
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  return gtk_text_iter_is_end(&end) ? 0 : 1;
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
    out.append(run.substr(from, at - from)).push_back(SoftBreak);
    from = at;
  }
  out.append(run.substr(from));
}

// The length of the longest run of `text` without a line break.
std::size_t LongestRun(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(ScreenLineBreak, start);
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
                     DelimiterBytes(position);
  // The insert's first run joins the piece in front of it, its last the piece behind it.
  const std::size_t firstLength = std::min(text.find(ScreenLineBreak), text.size());
  const std::size_t lastLength =
      text.size() - std::min(text.rfind(ScreenLineBreak) + 1, text.size());
  if (LongestRun(text) <= SoftPieceBytes && before + firstLength <= 2 * SoftPieceBytes &&
      lastLength + after <= 2 * SoftPieceBytes)
    return std::nullopt;
  std::string result;
  result.reserve(text.size() + text.size() / SoftPieceBytes + 2);
  std::size_t start = 0;
  bool firstRun = true;
  while (true) {
    const std::size_t end = text.find(ScreenLineBreak, start);
    const std::string_view run =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t first = SoftPieceBytes;
    if (firstRun && before > 0 && !run.empty() &&
        before + std::min(run.size(), SoftPieceBytes) > SoftPieceBytes)
      result.push_back(SoftBreak);  // the piece in front is full: this run starts a new one
    else if (firstRun)
      first = SoftPieceBytes - std::min(before, SoftPieceBytes);
    AppendBrokenRun(result, run, first);
    firstRun = false;
    if (end == std::string_view::npos) break;
    result += ScreenLineBreak;
    start = end + 1;
  }
  const std::size_t lastPiece =
      result.size() - std::min(result.size(), result.find_last_of("\r\n") + 1);
  if (after > 0 && lastPiece > 0 && lastPiece + after > 2 * SoftPieceBytes) {
    result.push_back(SoftBreak);
    endsInBreak = true;
  }
  if (result == text) return std::nullopt;
  return result;
}

bool IsSoftBreakAt(const GtkTextIter& iter) {
  return gtk_text_iter_get_char(&iter) == static_cast<gunichar>(SoftBreak);
}

namespace {

// Whether `iter` is at an end of the text or at a break of either kind.
bool IsBreakOrEnd(const GtkTextIter& iter) {
  const gunichar c = gtk_text_iter_get_char(&iter);
  return c == 0 || c == static_cast<gunichar>(ScreenLineBreak) ||
         c == static_cast<gunichar>(SoftBreak);
}

// Whether the soft break at `iter` cuts a line between two of its characters.
bool IsStray(const GtkTextIter& iter) {
  GtkTextIter previous = iter, next = iter;
  gtk_text_iter_forward_char(&next);
  return !gtk_text_iter_backward_char(&previous) || IsBreakOrEnd(previous) || IsBreakOrEnd(next);
}

// Drops a stray soft break just before or at `place`.
void DropStrayBeside(GtkTextBuffer* buffer, GtkTextMark* place) {
  for (int side : {-1, 0}) {
    GtkTextIter soft;
    gtk_text_buffer_get_iter_at_mark(buffer, &soft, place);
    if (side < 0 && !gtk_text_iter_backward_char(&soft)) continue;
    if (!IsSoftBreakAt(soft) || !IsStray(soft)) continue;
    GtkTextIter next = soft;
    gtk_text_iter_forward_char(&next);
    gtk_text_buffer_delete(buffer, &soft, &next);
  }
}

// Whether a soft break is at `at` or just before it.
bool SoftBreakBeside(const GtkTextIter& at) {
  GtkTextIter previous = at;
  return IsSoftBreakAt(at) || (gtk_text_iter_backward_char(&previous) && IsSoftBreakAt(previous));
}

}  // namespace

// GTK would also take a soft break before a line break as one break with it, as CR LF. Marks
// keep both ends through what goes; most changes have no soft break beside them and need none.
void DropStraySoftBreaks(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end) {
  if (!SoftBreakBeside(*start) && !SoftBreakBeside(*end)) return;
  GtkTextMark* startMark = gtk_text_buffer_create_mark(buffer, nullptr, start, TRUE);
  GtkTextMark* endMark = gtk_text_buffer_create_mark(buffer, nullptr, end, FALSE);
  DropStrayBeside(buffer, endMark);
  DropStrayBeside(buffer, startMark);
  gtk_text_buffer_get_iter_at_mark(buffer, start, startMark);
  gtk_text_buffer_get_iter_at_mark(buffer, end, endMark);
  gtk_text_buffer_delete_mark(buffer, startMark);
  gtk_text_buffer_delete_mark(buffer, endMark);
}

void TSoftBreakCount::Inserted(const GtkTextIter&, std::string_view text) {
  count_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), SoftBreak));
}

void TSoftBreakCount::Deleting(const GtkTextIter& start, const GtkTextIter& end) {
  if (count_ == 0) return;
  if (gtk_text_iter_is_start(&start) && gtk_text_iter_is_end(&end)) {
    count_ = 0;
    return;
  }
  VisitBufferText(Buffer(), start, end, [&](std::string_view slice) {
    count_ -= static_cast<std::size_t>(std::count(slice.begin(), slice.end(), SoftBreak));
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
