#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "components/text_snapshot.h"

class TMemo;

// The control that holds an editor's text, as the platform's edit control does: the text lives
// here, not in the TMemo. Line breaks are CR LF. One implementation sits over the GTK text view,
// one in memory (for tests and tools).
class TEditControl {
 public:
  virtual ~TEditControl() = default;

  // The whole text, UTF-8, exactly as held.
  virtual std::string Text() const = 0;
  // The same text as a copy that another thread may read.
  virtual TTextSnapshot TextSnapshot() const = 0;
  virtual void SetText(std::string_view text) = 0;
  // The text split at CR LF: an empty text has one empty line, a text ending in CR LF has an
  // empty last line.
  virtual int LineCount() const = 0;
  virtual std::string Line(int index) const = 0;
  // Appends at the end of the text.
  virtual void Append(std::string_view text) = 0;
  // The whole text, exactly as held, in slices in order (a slice may end inside a line): a large
  // text is never copied whole. `visit` may run on another thread than the caller's, while the
  // next slice is read: it must not use the control. What it throws is thrown here.
  using TTextSlices = std::function<void(std::string_view slice)>;
  virtual void VisitText(const TTextSlices& visit) const = 0;
  // Brackets many changes; the screen shows them once, on resume.
  virtual void HoldRepaint() = 0;
  virtual void ResumeRepaint() = 0;
  // The memo's settings (font, colour, scroll bars, word wrap, read-only, ...) changed: show them.
  virtual void ShowSettings(const TMemo& memo) = 0;
};
