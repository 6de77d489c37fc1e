#include "widgets/editor/line_numbers.h"

#include <gtksourceview/gtksource.h>

#include <glibmm/main.h>

#include <string>
#include <utility>

namespace {

// Whether the buffer line before `bufferLine` ends in a soft break.
bool FollowsSoftBreak(GtkTextBuffer* buffer, int bufferLine) {
  if (bufferLine <= 0) return false;
  GtkTextIter start;
  gtk_text_buffer_get_iter_at_line(buffer, &start, bufferLine);
  if (!gtk_text_iter_backward_char(&start)) return false;
  return IsSoftBreakAt(start);
}

int Digits(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// Space for the marked line's bold figures beside the number's own.
constexpr int GutterPadding = 4;

}  // namespace

TTextLineNumbers::TTextLineNumbers(GtkTextBuffer* buffer, const TSoftBreakCount& softBreaks)
    : buffer_(buffer), softBreaks_(softBreaks) {
  inserting_ = g_signal_connect(
      buffer_, "insert-text",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* where, gchar*, gint, gpointer self) {
        static_cast<TTextLineNumbers*>(self)->ChangingAt(*where);
      }),
      this);
  deleting_ = g_signal_connect(
      buffer_, "delete-range",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* start, GtkTextIter*, gpointer self) {
        static_cast<TTextLineNumbers*>(self)->ChangingAt(*start);
      }),
      this);
}

TTextLineNumbers::~TTextLineNumbers() {
  g_signal_handler_disconnect(buffer_, inserting_);
  g_signal_handler_disconnect(buffer_, deleting_);
}

// The lines up to the known one stay as they are after a change at or after its start.
void TTextLineNumbers::ChangingAt(const GtkTextIter& where) {
  if (gtk_text_iter_get_line(&where) < knownBufferLine_) knownBufferLine_ = knownTextLine_ = 0;
}

bool TTextLineNumbers::IsLaterPiece(int bufferLine) const {
  return softBreaks_.Count() > 0 && FollowsSoftBreak(buffer_, bufferLine);
}

int TTextLineNumbers::TextLine(int bufferLine) {
  if (softBreaks_.Count() == 0) return bufferLine;
  // Each step over a line break, not a soft one, is a line of the text.
  while (knownBufferLine_ < bufferLine) {
    ++knownBufferLine_;
    if (!FollowsSoftBreak(buffer_, knownBufferLine_)) ++knownTextLine_;
  }
  while (knownBufferLine_ > bufferLine) {
    if (!FollowsSoftBreak(buffer_, knownBufferLine_)) --knownTextLine_;
    --knownBufferLine_;
  }
  return knownTextLine_;
}

int TTextLineNumbers::TextLineCount() const {
  return gtk_text_buffer_get_line_count(buffer_) - static_cast<int>(softBreaks_.Count());
}

TLineNumberGutter::TLineNumberGutter(GtkTextView* view, const TSoftBreakCount& softBreaks)
    : buffer_(gtk_text_view_get_buffer(view)),
      numbers_(buffer_, softBreaks),
      renderer_(GTK_WIDGET(gtk_source_gutter_renderer_text_new())) {
  auto* renderer = GTK_SOURCE_GUTTER_RENDERER(renderer_);
  gtk_source_gutter_renderer_set_alignment_mode(renderer,
                                                GTK_SOURCE_GUTTER_RENDERER_ALIGNMENT_MODE_FIRST);
  gtk_source_gutter_renderer_set_xalign(renderer, 1.0f);
  gtk_source_gutter_renderer_set_xpad(renderer, GutterPadding);
  g_signal_connect(renderer_, "query-data",
                   G_CALLBACK(+[](GtkSourceGutterRenderer*, GObject*, guint line, gpointer self) {
                     static_cast<TLineNumberGutter*>(self)->Query(line);
                   }),
                   this);
  gtk_source_gutter_insert(gtk_source_view_get_gutter(GTK_SOURCE_VIEW(view), GTK_TEXT_WINDOW_LEFT),
                           renderer, 0);
  changed_ = g_signal_connect_swapped(buffer_, "changed", G_CALLBACK(+[](gpointer self) {
                                        auto* gutter = static_cast<TLineNumberGutter*>(self);
                                        gutter->caretTextLine_ = -1;
                                        gutter->FitWidth(false);
                                      }),
                                      this);
  markSet_ = g_signal_connect(
      buffer_, "mark-set",
      G_CALLBACK(+[](GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark, gpointer self) {
        if (mark == gtk_text_buffer_get_insert(buffer))
          static_cast<TLineNumberGutter*>(self)->CaretMoved();
      }),
      this);
  FitWidthSoon(true);
}

// Measured before the view lays its text out (an idle callback of high priority), so that a new
// width does not lay a large text out a second time; measured again once the loop is idle, when
// the view surely has its style, in case the font reached it only then. A measure as the text
// goes in, before the view has its style, would hold the view's font back.
void TLineNumberGutter::FitWidthSoon(bool fontChanged) {
  fontChanged_ = fontChanged_ || fontChanged;
  if (fit_.connected()) return;
  fit_ = Glib::signal_idle().connect(
      [this] {
        FitWidth(std::exchange(fontChanged_, false));
        refit_.disconnect();
        refit_ = Glib::signal_idle().connect([this] {
          FitWidth(true);
          return false;
        });
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

TLineNumberGutter::~TLineNumberGutter() {
  fit_.disconnect();
  refit_.disconnect();
  g_signal_handler_disconnect(buffer_, changed_);
  g_signal_handler_disconnect(buffer_, markSet_);
}

void TLineNumberGutter::Query(guint line) {
  auto* renderer = GTK_SOURCE_GUTTER_RENDERER_TEXT(renderer_);
  const int bufferLine = static_cast<int>(line);
  if (numbers_.IsLaterPiece(bufferLine)) {
    gtk_source_gutter_renderer_text_set_text(renderer, "", 0);
    return;
  }
  const int textLine = numbers_.TextLine(bufferLine);
  const std::string number = std::to_string(textLine + 1);
  if (textLine == CaretTextLine()) {
    const std::string markup = "<b>" + number + "</b>";
    gtk_source_gutter_renderer_text_set_markup(renderer, markup.c_str(),
                                               static_cast<int>(markup.size()));
  } else {
    gtk_source_gutter_renderer_text_set_text(renderer, number.c_str(),
                                             static_cast<int>(number.size()));
  }
}

// Counted once after each move or change: the caret is mostly among the lines shown, so the count
// from the last number asked for is short.
int TLineNumberGutter::CaretTextLine() {
  if (caretTextLine_ < 0) {
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer_, &caret, gtk_text_buffer_get_insert(buffer_));
    caretTextLine_ = numbers_.TextLine(gtk_text_iter_get_line(&caret));
  }
  return caretTextLine_;
}

// Wide enough for the largest number, in bold; it grows and shrinks with the number of digits,
// at once, so that the view lays its lines out once for the new width. The figures are measured
// only for a new font: a measure as the text goes in, before the view has its style, would hold
// the view's font back.
void TLineNumberGutter::FitWidth(bool fontChanged) {
  const int digits = Digits(numbers_.TextLineCount());
  if (fontChanged) {
    int width = 0, height = 0;
    gtk_source_gutter_renderer_text_measure_markup(GTK_SOURCE_GUTTER_RENDERER_TEXT(renderer_),
                                                   "<b>9</b>", &width, &height);
    digitWidth_ = width;
  } else if (digits == widthDigits_ || digitWidth_ == 0) {
    return;
  }
  widthDigits_ = digits;
  const int width = digits * digitWidth_ + 2 * GutterPadding;
  int shown = 0;
  gtk_widget_get_size_request(renderer_, &shown, nullptr);
  if (width != shown) gtk_widget_set_size_request(renderer_, width, -1);
}

// The marked number follows the caret from line to line.
void TLineNumberGutter::CaretMoved() {
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer_, &caret, gtk_text_buffer_get_insert(buffer_));
  const int line = gtk_text_iter_get_line(&caret);
  if (line == caretBufferLine_) return;
  caretBufferLine_ = line;
  caretTextLine_ = -1;
  gtk_widget_queue_draw(renderer_);
}
