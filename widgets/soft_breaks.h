#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "widgets/buffer_watch.h"

// GTK lays out, draws and measures a line as one piece on every change, so that a line of a
// megabyte takes seconds a key and is not drawn at all. Such a line is shown broken into pieces
// of a bounded size by soft breaks: lone LFs, which the editor's text never holds (every line
// break in it is CR LF). They exist for the screen only; whatever reads the text leaves them
// out, so the text stays exactly as typed and as stored.

// A piece of a line grows to at most twice this many bytes before a soft break is put in.
constexpr std::size_t SoftPieceBytes = 2048;

// `text`, about to go in at `position`, with the soft breaks that keep every piece of its lines
// within bounds; nothing when it needs none. `endsInBreak` tells whether the result ends in one.
std::optional<std::string> WithSoftBreaks(const GtkTextIter& position, std::string_view text,
                                          bool& endsInBreak);

// The soft breaks in `text`; `before` is the character in front of it (0: none).
std::size_t SoftBreaksIn(std::string_view text, char before);
// Appends `text` without its soft breaks; `before` as above.
void AppendWithoutSoftBreaks(std::string& out, std::string_view text, char before);

// Whether the character at `iter` is a soft break.
bool IsSoftBreakAt(const GtkTextIter& iter);

// The text between `start` and `end` without the soft breaks in it, whole or in slices.
std::string TextWithoutSoftBreaks(GtkTextBuffer* buffer, const GtkTextIter& start,
                                  const GtkTextIter& end);
void VisitWithoutSoftBreaks(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end,
                            const std::function<void(std::string_view slice)>& visit);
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
