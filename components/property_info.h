#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "components/set.h"
#include "components/type_info.h"

class TPersistent;
class TComponent;
class TStrings;

// The kinds of published property that the component stream knows.
enum class TPropertyKind { Integer, Enumeration, Set, Text, Object, Reference, Event };

// Accessors of a property, by what its value is. A null setter makes the property read-only.
struct TOrdinalAccess {  // integers, enumerations, sets (as their bits)
  std::int64_t (*get)(const TPersistent&);
  void (*set)(TPersistent&, std::int64_t);
};
struct TTextAccess {
  std::string (*get)(const TPersistent&);
  void (*set)(TPersistent&, const std::string&);
};
// An object that the holder owns and streams as part of itself (a font, the lines, the margins).
struct TObjectAccess {
  TPersistent& (*get)(TPersistent&);
};
// A component held by reference; `accepts` tells which components the property can hold.
struct TReferenceAccess {
  TComponent* (*get)(const TPersistent&);
  void (*set)(TPersistent&, TComponent*);
  bool (*accepts)(const TComponent&);
};
// No class of this program publishes handler methods, so an event holds no handler.
struct TEventAccess {};

using TPropertyAccess =
    std::variant<TOrdinalAccess, TTextAccess, TObjectAccess, TReferenceAccess, TEventAccess>;

// One row of a class's published-property table.
struct TPropertyInfo {
  std::string_view name;
  TPropertyKind kind;
  const TTypeInfo* type;
  // The declared default of an ordinal property (a set as its bits); none: always written.
  std::optional<std::int64_t> defaultValue;
  // The stored rule; null: always stored.
  bool (*stored)(const TPersistent&);
  TPropertyAccess access;
};

bool NeverStored(const TPersistent&);

// A property that a class streams by its own rule, after its published ones.
enum class TDefinedKind { Boolean, Integer, IntegerPair, Lines };

struct TPairAccess {
  std::pair<int, int> (*get)(const TPersistent&);
  void (*set)(TPersistent&, std::pair<int, int>);
};
struct TLinesAccess {
  TStrings& (*get)(TPersistent&);
};

struct TDefinedProperty {
  std::string_view name;
  TDefinedKind kind;
  // Whether the writer writes it.
  bool (*hasData)(const TPersistent&);
  std::variant<TOrdinalAccess, TPairAccess, TLinesAccess> access;
};

// Accessors from member functions, so that a table row names the getter and setter it uses.
template <class>
struct TGetterTraits;
template <class C, class V>
struct TGetterTraits<V (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<V>;
};

template <class V>
std::int64_t ToOrdinal(const V& value) {
  if constexpr (requires { value.Bits(); })
    return value.Bits();
  else
    return static_cast<std::int64_t>(value);
}

template <class V>
V FromOrdinal(std::int64_t ordinal) {
  if constexpr (requires { V::FromBits(0u); })
    return V::FromBits(static_cast<std::uint32_t>(ordinal));
  else if constexpr (std::is_same_v<V, bool>)
    return ordinal != 0;
  else
    return static_cast<V>(ordinal);
}

template <auto Get, auto Set = nullptr>
constexpr TOrdinalAccess Ordinal() {
  using C = typename TGetterTraits<decltype(Get)>::Class;
  using V = typename TGetterTraits<decltype(Get)>::Value;
  TOrdinalAccess access{
      [](const TPersistent& o) { return ToOrdinal((static_cast<const C&>(o).*Get)()); }, nullptr};
  if constexpr (!std::is_null_pointer_v<decltype(Set)>)
    access.set = [](TPersistent& o, std::int64_t v) {
      (static_cast<C&>(o).*Set)(FromOrdinal<V>(v));
    };
  return access;
}

template <auto Get, auto Set = nullptr>
constexpr TTextAccess Text() {
  using C = typename TGetterTraits<decltype(Get)>::Class;
  TTextAccess access{
      [](const TPersistent& o) { return std::string((static_cast<const C&>(o).*Get)()); }, nullptr};
  if constexpr (!std::is_null_pointer_v<decltype(Set)>)
    access.set = [](TPersistent& o, const std::string& v) { (static_cast<C&>(o).*Set)(v); };
  return access;
}
