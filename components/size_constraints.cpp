#include "components/size_constraints.h"

#include <limits>

const TTypeInfo ConstraintSizeType{
    "TConstraintSize", {}, {}, 0, std::numeric_limits<std::int32_t>::max()};

namespace {

const TPropertyInfo ConstraintsProperties[] = {
    {"MaxHeight", TPropertyKind::Integer, &ConstraintSizeType, 0, nullptr,
     Ordinal<&TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight>()},
    {"MaxWidth", TPropertyKind::Integer, &ConstraintSizeType, 0, nullptr,
     Ordinal<&TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth>()},
    {"MinHeight", TPropertyKind::Integer, &ConstraintSizeType, 0, nullptr,
     Ordinal<&TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight>()},
    {"MinWidth", TPropertyKind::Integer, &ConstraintSizeType, 0, nullptr,
     Ordinal<&TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth>()},
};

}  // namespace

void TSizeConstraints::SetMaxHeight(int value) {
  Change(maxHeight_, value);
}
void TSizeConstraints::SetMaxWidth(int value) {
  Change(maxWidth_, value);
}
void TSizeConstraints::SetMinHeight(int value) {
  Change(minHeight_, value);
}
void TSizeConstraints::SetMinWidth(int value) {
  Change(minWidth_, value);
}

std::span<const TPropertyInfo> TSizeConstraints::PublishedProperties() const {
  return ConstraintsProperties;
}
