#include "components/size_constraints.h"

const TTypeInfo ConstraintSizeType{.min = 0};

namespace {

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

const TPropertyTable ConstraintsProperties{ConstraintsRows};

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

const TPropertyTable& TSizeConstraints::PublishedProperties() const {
  return ConstraintsProperties;
}
