/*
 * A stored rule for rows that must stay out of the stream.
 */
#include "components/property_info.h"

bool NeverStored(const TPersistent&) {
  return false;
}
