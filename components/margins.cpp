/*
 * Binds the four margins to their stream names; each starts at 3, set by the constructor before a
 * holder can have assigned OnChange, so building one notifies nobody.
 */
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

TMargins::TMargins() {
  MarginsProperties.SetDefaults(*this);
}

const TPropertyTable& TMargins::PublishedProperties() const {
  return MarginsProperties;
}
