/*
 * Publishes the four limits as property rows, from which the constructor also takes the starting
 * values, through the same setters that the rows name.
 */
#include "components/size_constraints.h"

const TTypeInfo ConstraintSizeType{.min = 0};

namespace {

// The order here is the stream order, and the order in which the defaults are set.
const TPropertyInfo ConstraintsRows[] = {
    {"MaxHeight", 0, nullptr,
     Accessors<&TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight>(ConstraintSizeType)},
    {"MaxWidth", 0, nullptr,
     Accessors<&TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth>(ConstraintSizeType)},
    {"MinHeight", 0, nullptr,
     Accessors<&TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight>(ConstraintSizeType)},
    {"MinWidth", 0, nullptr,
     Accessors<&TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth>(ConstraintSizeType)},
};

// The table only views the array, so the rows must live as long as it does.
const TPropertyTable ConstraintsProperties{ConstraintsRows};

}  // namespace

TSizeConstraints::TSizeConstraints() {
  ConstraintsProperties.SetDefaults(*this);
}

const TPropertyTable& TSizeConstraints::PublishedProperties() const {
  return ConstraintsProperties;
}
