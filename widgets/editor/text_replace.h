#pragma once

#include <glib.h>
#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <vector>

#include "widgets/editor/text_search.h"

// Every match of a search replaced in a text view's buffer, the last first (so that the places of
// those before stay where the search found them), a part at a time, as one step that undo takes
// back whole. The view takes no typing meanwhile, which would land inside that step. Nearby
// matches are replaced together, as one stretch of text with its replacements, so that the step
// holds a few changes rather than one per match: undo, which goes back over every change, stays
// quick. The stretches go in as typed text does, so they keep to the memo's settings; one that
// the memo's length limit would cut is put back as it was, and replacing stops there.
class TReplaceAll {
 public:
  // `text` and `pattern` are those the matches were found with; they must outlive this.
  TReplaceAll(GtkTextView* view, const TSearchableText& text, const TSearchPattern& pattern,
              std::vector<TMatch> matches, std::string with);
  // Ends the step and gives the view its typing back, whether done or not.
  ~TReplaceAll();
  TReplaceAll(const TReplaceAll&) = delete;
  TReplaceAll& operator=(const TReplaceAll&) = delete;

  // Replaces on for about `microseconds`; true once every match is replaced.
  bool Step(gint64 microseconds);
  std::size_t Replaced() const { return replaced_; }
  std::size_t Count() const { return matches_.size(); }
  // Replacing stopped at the memo's length limit.
  bool LimitReached() const { return limitReached_; }

 private:
  // Replaces the matches from `first` up to `end` (not included); false when the length limit
  // stopped it.
  bool ReplaceStretch(std::size_t first, std::size_t end);

  GtkTextView* view_;
  GtkTextBuffer* buffer_;
  const TSearchableText& text_;
  const TSearchPattern& pattern_;
  std::vector<TMatch> matches_;
  std::string with_;
  // The matches before this one are not replaced yet.
  std::size_t next_;
  std::size_t replaced_ = 0;
  bool limitReached_ = false;
  bool wasEditable_;
};
