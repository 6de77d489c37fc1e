/*
 * Converts screen-held text anew on each read, caching nothing.
 */
#include "components/text_snapshot.h"

#include "components/line_breaks.h"

std::string TTextSnapshot::ToString() const {
  return screen_ ? ShownText(held_) : held_;
}
