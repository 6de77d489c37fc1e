/*
 * Describes a list's lines as one defined property, which counts as present when there is at least
 * one line.
 */
#include "components/strings.h"

namespace {

const TDefinedProperty StringsDefined[] = {
    {"Strings", [](const TPersistent& o) { return static_cast<const TStrings&>(o).Count() > 0; },
     TLinesAccess{[](TPersistent& o) -> TStrings& { return static_cast<TStrings&>(o); }}},
};

}  // namespace

std::span<const TDefinedProperty> TStrings::DefinedProperties() const {
  return StringsDefined;
}
