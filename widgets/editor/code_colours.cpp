#include "widgets/editor/code_colours.h"

#include "components/line_breaks.h"
#include "widgets/editor/source_view.h"

namespace {

// Whether `text` holds a line longer than `limit`. A line that grows long by an insert into it
// loses its colours once the change is in (Changed).
bool HasLongRun(std::string_view text, std::size_t limit) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(ScreenLineBreak, start);
    const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
    if (length > limit) return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

std::size_t CharCount(GtkTextBuffer* buffer) {
  return static_cast<std::size_t>(gtk_text_buffer_get_char_count(buffer));
}

// The bytes of the line that joins what lies before `start` on its line to what lies after `end`
// on its line, its line break included.
int JoinedLineBytes(const GtkTextIter& start, const GtkTextIter& end) {
  return gtk_text_iter_get_line_index(&start) + gtk_text_iter_get_bytes_in_line(&end) -
         gtk_text_iter_get_line_index(&end);
}

}  // namespace

// The iterators that the signals hand over go stale once the source view retags the text, as
// it does after an insert: the insert is found again by its offset.
TLongLineCount::TLongLineCount(GtkTextBuffer* buffer, std::size_t lineBytes, std::size_t counted)
    : buffer_(buffer), lineBytes_(lineBytes), counted_(counted) {
  g_signal_connect(buffer_, "insert-text",
                   G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* at, gchar*, gint, gpointer self) {
                     static_cast<TLongLineCount*>(self)->insertAt_ = gtk_text_iter_get_offset(at);
                   }),
                   this);
  g_signal_connect_after(
      buffer_, "insert-text",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter*, gchar* text, gint length, gpointer self) {
        static_cast<TLongLineCount*>(self)->Inserted({text, static_cast<std::size_t>(length)});
      }),
      this);
  g_signal_connect(
      buffer_, "delete-range",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self) {
        static_cast<TLongLineCount*>(self)->Deleting(*start, *end);
      }),
      this);
}

TLongLineCount::~TLongLineCount() {
  g_signal_handlers_disconnect_by_data(buffer_, this);
}

bool TLongLineCount::Counting() const {
  return known_ && CharCount(buffer_) <= counted_;
}

std::size_t TLongLineCount::LongLinesIn(GtkTextIter start, const GtkTextIter& end) const {
  std::size_t count = 0;
  const int last = gtk_text_iter_get_line(&end);
  gtk_text_iter_set_line_offset(&start, 0);
  do {
    if (IsLong(gtk_text_iter_get_bytes_in_line(&start))) ++count;
  } while (gtk_text_iter_get_line(&start) < last && gtk_text_iter_forward_line(&start));
  return count;
}

void TLongLineCount::Inserted(std::string_view text) {
  if (!Counting()) {
    known_ = false;
    return;
  }
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_offset(buffer_, &start, insertAt_);
  gtk_text_buffer_get_iter_at_offset(
      buffer_, &end,
      insertAt_ + static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))));
  // The line the text went into was one line before.
  if (IsLong(JoinedLineBytes(start, end))) --count_;
  count_ += LongLinesIn(start, end);
}

void TLongLineCount::Deleting(const GtkTextIter& start, const GtkTextIter& end) {
  if (!Counting()) {
    known_ = false;
    return;
  }
  GtkTextIter first = start, last = end;
  gtk_text_iter_order(&first, &last);
  count_ -= LongLinesIn(first, last);
  if (IsLong(JoinedLineBytes(first, last))) ++count_;
}

std::size_t TLongLineCount::Count() {
  if (!known_ && CharCount(buffer_) <= counted_) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer_, &start, &end);
    count_ = LongLinesIn(start, end);
    known_ = true;
  }
  return count_;
}

// An empty buffer has nothing to colour: the language comes with the first text, the user's
// switch or the release of a hold, whichever is first.
TCodeColours::TCodeColours(GtkTextBuffer* buffer)
    : buffer_(buffer), longLines_(buffer, ColouredLineBytes, ColouredChars) {}

void TCodeColours::Hold() {
  held_ = true;
  SetHtmlLanguage(buffer_, false);
}

void TCodeColours::Release() {
  held_ = false;
  SetHtmlLanguage(buffer_, Allowed());
}

void TCodeColours::SetWanted(bool wanted) {
  wanted_ = wanted;
  SetHtmlLanguage(buffer_, Allowed());
}

bool TCodeColours::Shown() const {
  return HasLanguage(buffer_);
}

bool TCodeColours::Allowed() {
  return !held_ && wanted_ && CharCount(buffer_) <= ColouredChars && longLines_.Count() == 0;
}

void TCodeColours::Inserting(std::string_view text) {
  if (!Shown()) return;
  if (CharCount(buffer_) + text.size() > ColouredChars || HasLongRun(text, ColouredLineBytes))
    SetHtmlLanguage(buffer_, false);
}

void TCodeColours::Changed() {
  const bool allowed = Allowed();
  if (allowed != Shown()) SetHtmlLanguage(buffer_, allowed);
}

void TCodeColours::ShowOn(const TRgb& background) {
  constexpr TRgb White{255, 255, 255}, Black{0, 0, 0};
  const bool dark = ContrastRatio(White, background) > ContrastRatio(Black, background);
  SetStyleScheme(buffer_, dark ? DarkSchemeId : LightSchemeId);
}
