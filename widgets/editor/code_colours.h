#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string_view>

#include "widgets/readable_color.h"

// The number of the buffer's lines (a long line's pieces, each) longer than a limit, counted
// while the text is at most a given size; past it the count starts again when asked.
class TLongLineCount {
 public:
  TLongLineCount(GtkTextBuffer* buffer, std::size_t lineBytes, std::size_t counted);
  ~TLongLineCount();
  TLongLineCount(const TLongLineCount&) = delete;
  TLongLineCount& operator=(const TLongLineCount&) = delete;

  std::size_t Count();

 private:
  void Inserted(std::string_view text);
  void Deleting(const GtkTextIter& start, const GtkTextIter& end);
  bool IsLong(int bytes) const { return static_cast<std::size_t>(bytes) > lineBytes_; }
  // The long lines from the line of `start` to the line of `end`.
  std::size_t LongLinesIn(GtkTextIter start, const GtkTextIter& end) const;
  bool Counting() const;

  GtkTextBuffer* buffer_;
  std::size_t lineBytes_;
  std::size_t counted_;
  // Where the insert under way goes in, in characters.
  int insertAt_ = 0;
  std::size_t count_ = 0;
  bool known_ = true;
};

// The editor's text coloured as HTML with its embedded CSS and JavaScript, while that costs no
// stall. The source view analyses the whole text in the main loop, and each key shifts what
// follows it: past ColouredChars a key and the first analysis take too long. A buffer line of a
// few kilobytes blocks the loop for a second at once (and the view then stops colouring for
// good): a text with a line longer than ColouredLineBytes is left plain.
class TCodeColours {
 public:
  // Figures from bench/source_view_bench.cpp: at 512 KiB of HTML a key takes about 35 ms and the
  // longest block after the first frame 40 ms; a key on a line of minified script takes about
  // 50 ms at 1 KiB, and grows with the square of the line's length.
  static constexpr std::size_t ColouredChars = 512 * 1024;
  static constexpr std::size_t ColouredLineBytes = 512;

  explicit TCodeColours(GtkTextBuffer* buffer);

  // Until Release, the text stays plain: the source view's first analysis of a language (its
  // files read, their patterns compiled: about 70 ms) waits, for one until the window is drawn.
  void Hold();
  void Release();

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
  bool Allowed();

  GtkTextBuffer* buffer_;
  TLongLineCount longLines_;
  bool wanted_ = true;
  bool held_ = false;
};
