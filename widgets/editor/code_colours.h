#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string_view>

#include "widgets/editor/readable_color.h"
#include "widgets/editor/soft_breaks.h"

// The editor's text coloured as HTML with its embedded CSS and JavaScript, while that costs no
// stall. The source view analyses the whole text in the main loop, and each key shifts what
// follows it: past ColouredChars a key and the first analysis take too long. A buffer line of a
// few kilobytes blocks the loop for a second at once (and the view then stops colouring for
// good): a text with a long line, one shown in soft pieces, is left plain.
class TCodeColours {
 public:
  // Figures from bench/source_view_bench.cpp.
  static constexpr std::size_t ColouredChars = 512 * 1024;

  TCodeColours(GtkTextBuffer* buffer, const TSoftBreakCount& softBreaks);

  // The user's switch.
  void SetWanted(bool wanted);
  bool Wanted() const { return wanted_; }
  // Whether the text is coloured now.
  bool Shown() const;

  // `text` is going in: the colours go first when the text will be too large or gets a long line,
  // before the source view analyses any of it.
  void Inserting(std::string_view text);
  // The text changed: colours where it allows them again.
  void Changed();
  // The editor's background as painted: the scheme for a light or a dark one.
  void ShowOn(const TRgb& background);

 private:
  bool Allowed() const;

  GtkTextBuffer* buffer_;
  const TSoftBreakCount& softBreaks_;
  bool wanted_ = true;
};
