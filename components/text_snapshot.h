#pragma once

#include <string>
#include <utility>

// An edit control's text as it was at one moment, for another thread to read: taken in one copy,
// in the form the control holds it, and made the editor's text (CR LF line breaks) only where it
// is read, so that the thread that takes it pays for the copy alone.
class TTextSnapshot {
 public:
  TTextSnapshot() = default;
  // Of text with CR LF line breaks, as the editor's text is.
  static TTextSnapshot OfText(std::string text) { return {std::move(text), false}; }
  // Of text as the screen holds it (see line_breaks.h).
  static TTextSnapshot OfScreenText(std::string screen) { return {std::move(screen), true}; }

  // The editor's text.
  std::string ToString() const;

 private:
  TTextSnapshot(std::string held, bool screen) : held_(std::move(held)), screen_(screen) {}

  std::string held_;
  bool screen_ = false;
};
