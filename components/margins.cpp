#include "components/margins.h"

namespace {

const TPropertyInfo MarginsRows[] = {
    {"Left", 3, nullptr, Accessors<&TMargins::Left, &TMargins::SetLeft>()},
    {"Top", 3, nullptr, Accessors<&TMargins::Top, &TMargins::SetTop>()},
    {"Right", 3, nullptr, Accessors<&TMargins::Right, &TMargins::SetRight>()},
    {"Bottom", 3, nullptr, Accessors<&TMargins::Bottom, &TMargins::SetBottom>()},
};

const TPropertyTable MarginsProperties{MarginsRows};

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

const TPropertyTable& TMargins::PublishedProperties() const {
  return MarginsProperties;
}
