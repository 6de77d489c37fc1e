#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <optional>

// The number of UTF-16 code units in a text buffer, kept current from its inserts and deletions
// so that asking costs nothing per key: GTK counts the characters, and this the characters beyond
// the basic plane, which take two units. Counted over the whole text the first time it is asked
// for, not before.
class TUtf16Count {
 public:
  explicit TUtf16Count(GtkTextBuffer* buffer);
  ~TUtf16Count();
  TUtf16Count(const TUtf16Count&) = delete;
  TUtf16Count& operator=(const TUtf16Count&) = delete;

  std::size_t Units();

 private:
  std::size_t AstralIn(const GtkTextIter& start, const GtkTextIter& end) const;

  GtkTextBuffer* buffer_;
  // Characters beyond the basic plane; not known until first asked for.
  std::optional<std::size_t> astral_;
};
