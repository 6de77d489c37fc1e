#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "widgets/editor/buffer_watch.h"

// The rule for long lines, for any GTK text view. GTK lays out, draws and measures a line as one
// piece on every change, and moves the cursor over it in visual order at a cost that grows with the
// square of its length: a line of a megabyte takes seconds a key and is not drawn at all. So a line
// longer than LongLineBytes is long: the cursor moves over it in the text's own order, and it is
// shown broken into pieces by soft breaks (line_breaks.h), which exist for the screen only.
constexpr std::size_t LongLineBytes = 1024;
// A piece grows to at most twice this many bytes before a soft break is put in.
constexpr std::size_t SoftPieceBytes = 2 * LongLineBytes;

// Whether the buffer's line at `iter` (a piece, or a whole line of the text) is long.
bool IsLongLine(const GtkTextIter& iter);

// `text` (with LF line breaks), about to go in at `position`, with the soft breaks that keep every
// piece of its lines within bounds; nothing when it needs none. `endsInBreak` tells whether the
// result ends in one.
std::optional<std::string> WithSoftBreaks(const GtkTextIter& position, std::string_view text,
                                          bool& endsInBreak);

// Whether the character at `iter` is a soft break.
bool IsSoftBreakAt(const GtkTextIter& iter);

// A soft break at either end of the range from `start` to `end` that no longer cuts a line (one
// next to a line break, to another soft break or to an end of the text) goes; both iterators stay
// where they were in the text.
void DropStraySoftBreaks(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end);

// Where line `index` of the text (the last one when `last`) starts and ends in the buffer: its
// pieces and the soft breaks between them.
std::pair<GtkTextIter, GtkTextIter> EditorLineBounds(GtkTextBuffer* buffer, int index, bool last);

// Backspace and Delete next to a soft break take the character beyond it.
void StepOverSoftBreaks(GtkTextView* view);

// The number of soft breaks in a buffer, kept current from its inserts and deletions.
class TSoftBreakCount : public TBufferWatch {
 public:
  using TBufferWatch::TBufferWatch;

  std::size_t Count() const { return count_; }

 private:
  void Inserted(const GtkTextIter& end, std::string_view text) override;
  void Deleting(const GtkTextIter& start, const GtkTextIter& end) override;

  std::size_t count_ = 0;
};
