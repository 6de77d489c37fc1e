#pragma once

#include <gtk/gtk.h>
#include <sigc++/connection.h>

#include "widgets/editor/soft_breaks.h"

// Which line of the text a line of the buffer is in. The soft pieces of a long line are lines of
// the buffer but one line of the text, so the numbers are counted from a known place: the last
// one asked for, until a change before it.
class TTextLineNumbers {
 public:
  TTextLineNumbers(GtkTextBuffer* buffer, const TSoftBreakCount& softBreaks);
  ~TTextLineNumbers();
  TTextLineNumbers(const TTextLineNumbers&) = delete;
  TTextLineNumbers& operator=(const TTextLineNumbers&) = delete;

  // The text's line (0 for the first) that buffer line `bufferLine` is in.
  int TextLine(int bufferLine);
  // Whether buffer line `bufferLine` is a piece after a long line's first.
  bool IsLaterPiece(int bufferLine) const;
  // The number of lines of the text.
  int TextLineCount() const;

 private:
  void ChangingAt(const GtkTextIter& where);

  GtkTextBuffer* buffer_;
  const TSoftBreakCount& softBreaks_;
  // A buffer line and the text's line it is in.
  int knownBufferLine_ = 0;
  int knownTextLine_ = 0;
  gulong inserting_ = 0, deleting_ = 0;
};

// The editor's gutter: the text's own line numbers, one a line of the text (its first piece), the
// caret's line marked.
class TLineNumberGutter {
 public:
  TLineNumberGutter(GtkTextView* view, const TSoftBreakCount& softBreaks);
  ~TLineNumberGutter();
  TLineNumberGutter(const TLineNumberGutter&) = delete;
  TLineNumberGutter& operator=(const TLineNumberGutter&) = delete;

  TTextLineNumbers& Numbers() { return numbers_; }
  // Measures the numbers anew, in the view's font, once the loop is idle; `fontChanged` even
  // with as many digits.
  void FitWidthSoon(bool fontChanged);

 private:
  void Query(guint line);
  int CaretTextLine();
  void CaretMoved();
  void FitWidth(bool fontChanged);

  GtkTextBuffer* buffer_;
  TTextLineNumbers numbers_;
  GtkWidget* renderer_;
  int widthDigits_ = 0;
  // The width of a figure in the view's font, once measured.
  int digitWidth_ = 0;
  int caretBufferLine_ = -1;
  // The caret's line of the text; -1 until it is counted again.
  int caretTextLine_ = -1;
  gulong changed_ = 0, markSet_ = 0;
  bool fontChanged_ = false;
  sigc::connection fit_, refit_;
};
