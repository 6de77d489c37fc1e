#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <optional>

#include "widgets/editor/buffer_watch.h"

// The number of UTF-16 code units in a text buffer, kept current from its inserts and deletions
// so that asking costs nothing per key: GTK counts the characters, and this the characters beyond
// the basic plane, which take two units. Counted over the whole text the first time it is asked
// for, not before.
class TUtf16Count : public TBufferWatch {
 public:
  using TBufferWatch::TBufferWatch;

  std::size_t Units();

 private:
  void Inserted(const GtkTextIter& end, std::string_view text) override;
  void Deleting(const GtkTextIter& start, const GtkTextIter& end) override;
  std::size_t AstralIn(const GtkTextIter& start, const GtkTextIter& end) const;

  // Characters beyond the basic plane; not known until first asked for.
  std::optional<std::size_t> astral_;
};
