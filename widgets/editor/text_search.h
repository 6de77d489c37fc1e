#pragma once

#include <glib.h>
#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Finding a pattern in the editor's text. The text searched is the text itself, not the screen's:
// its lines with LF line breaks and without the soft breaks that cut a long line into pieces on
// screen (line_breaks.h), so that a match may run across pieces. Offsets are in characters.

// What is looked for.
struct TSearchOptions {
  std::string pattern;
  bool matchCase = false;
  bool wholeWord = false;
  // The pattern is a regular expression (GRegex's, Perl's syntax); else it is taken as it is.
  bool regex = false;
};

// One match: where it starts and ends, in bytes and in characters of the searched text.
struct TMatch {
  std::size_t startByte = 0;
  std::size_t endByte = 0;
  int start = 0;
  int end = 0;
};

// The editor's text as it is searched, and where the buffer's soft breaks were in it.
class TSearchableText {
 public:
  TSearchableText() = default;
  // Of the buffer's text as the screen holds it.
  explicit TSearchableText(std::string_view screen);

  const std::string& Text() const { return text_; }
  // The buffer's iterator at `offset` of the text: after a soft break there for a match's start,
  // before it for a match's end.
  GtkTextIter StartIter(GtkTextBuffer* buffer, int offset) const;
  GtkTextIter EndIter(GtkTextBuffer* buffer, int offset) const;
  // The offset in the text of the buffer's `iter`.
  int TextOffset(const GtkTextIter& iter) const;

 private:
  std::string text_;
  // For each soft break, in order, the characters of the text before it.
  std::vector<int> softBreaks_;
};

// A pattern made ready to match; or, when it cannot be, the reason in the user's words.
class TSearchPattern {
 public:
  explicit TSearchPattern(const TSearchOptions& options);
  ~TSearchPattern();
  TSearchPattern(const TSearchPattern&) = delete;
  TSearchPattern& operator=(const TSearchPattern&) = delete;

  // Null for an empty or a wrong pattern.
  GRegex* Regex() const { return regex_; }
  const std::string& Error() const { return error_; }
  // What `match` in `text` is replaced with: `with` as it is, or for a regular expression with
  // its references (\0, \1, \g<name>) filled in from the match.
  std::string Replacement(const std::string& text, const TMatch& match,
                          const std::string& with) const;
  // What is wrong with `with` as a replacement; empty when nothing is.
  std::string ReplacementError(const std::string& with) const;

 private:
  GRegex* regex_ = nullptr;
  bool expands_ = false;
  std::string error_;
};

// Every match of a pattern in a text, found a part at a time so that the main loop can go on
// between the parts. GRegex checks the text's encoding from the place it starts at to the end,
// at every match: so the text is searched in windows of a few kilobytes, each with a reach beyond
// it where a match that starts inside may end. A match longer than that reach may be cut short.
// A regular expression that would take too long at one place stops the scan with an error
// (GRegex gives up after its backtracking limit) rather than go on for ever.
class TMatchScan {
 public:
  // Both must outlive the scan and stay as they are.
  TMatchScan(const TSearchPattern& pattern, const std::string& text);

  // Looks on for about `microseconds`; true once the whole text is searched (or the scan failed).
  bool Step(gint64 microseconds);
  bool Done() const { return done_; }
  const std::vector<TMatch>& Matches() const { return matches_; }
  // Why the scan stopped short; empty when it did not.
  const std::string& Error() const { return error_; }

 private:
  // Searches the window from `searched_` on.
  void SearchWindow();
  void Take(std::size_t start, std::size_t end);

  const TSearchPattern& pattern_;
  const std::string& text_;
  // The bytes searched so far.
  std::size_t searched_ = 0;
  std::vector<TMatch> matches_;
  // The character offset of byte `countedByte_`, counted on from one match to the next.
  std::size_t countedByte_ = 0;
  int countedChars_ = 0;
  bool done_ = false;
  std::string error_;
};
