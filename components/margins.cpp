#include "components/margins.h"

namespace {

const TPropertyInfo MarginsProperties[] = {
    {"Left", TPropertyKind::Integer, &IntegerType, 3, nullptr,
     Ordinal<&TMargins::Left, &TMargins::SetLeft>()},
    {"Top", TPropertyKind::Integer, &IntegerType, 3, nullptr,
     Ordinal<&TMargins::Top, &TMargins::SetTop>()},
    {"Right", TPropertyKind::Integer, &IntegerType, 3, nullptr,
     Ordinal<&TMargins::Right, &TMargins::SetRight>()},
    {"Bottom", TPropertyKind::Integer, &IntegerType, 3, nullptr,
     Ordinal<&TMargins::Bottom, &TMargins::SetBottom>()},
};

}  // namespace

void TMargins::SetLeft(int value) {
  Change(left_, value);
}
void TMargins::SetTop(int value) {
  Change(top_, value);
}
void TMargins::SetRight(int value) {
  Change(right_, value);
}
void TMargins::SetBottom(int value) {
  Change(bottom_, value);
}

std::span<const TPropertyInfo> TMargins::PublishedProperties() const {
  return MarginsProperties;
}
