#include "components/property_copy.h"

#include <variant>

#include "components/component.h"

namespace {

using TStandIn = std::function<TComponent*(TComponent&)>;

// One property's value, by the kind of its accessors. A property without a setter is not
// written either.
struct TValueCopy {
  TPersistent& from;
  TPersistent& to;
  const TStandIn& standIn;

  template <class TAccess>
  void operator()(const TAccess& access) const {
    if (access.set) access.set(to, access.get(from));
  }
  void operator()(const TObjectAccess& access) const {
    CopyStoredProperties(access.get(from), access.get(to), standIn);
  }
  void operator()(const TReferenceAccess& access) const {
    TComponent* component = access.get(from);
    access.set(to, component ? standIn(*component) : nullptr);
  }
  void operator()(const TEventAccess&) const {}
  void operator()(const TLinesAccess&) const {}
};

}  // namespace

void CopyStoredProperties(TPersistent& from, TPersistent& to, const TStandIn& standIn) {
  const TValueCopy copy{from, to, standIn};
  from.PublishedProperties().ForEach([&](const TPropertyInfo& property) {
    if (!property.stored || property.stored(from)) std::visit(copy, property.access);
  });
  // Each of these is its control's own record of a value (bounds, design size), taken whether or
  // not it differs from what the stream would hold otherwise.
  for (const TDefinedProperty& defined : from.DefinedProperties()) std::visit(copy, defined.access);
}
