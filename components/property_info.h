#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "components/type_info.h"

class TPersistent;
class TComponent;
class TStrings;

// The accessors of a property, one struct for each kind of value the component stream knows: a
// row's kind is which of these it holds. A null setter makes the property read-only.

// The accessors of an ordinal value of a type: `TKind` tells the kinds apart, `TValue` is what
// they hold.
template <class TKind, class TValue>
struct TOrdinalAccess {
  TValue (*get)(const TPersistent&);
  void (*set)(TPersistent&, TValue);
  const TTypeInfo* type;
};
// A number, written as the name its type gives it where it has one.
using TIntegerAccess = TOrdinalAccess<struct TIntegerKind, std::int64_t>;
// An identifier of its type, held as its ordinal.
using TEnumerationAccess = TOrdinalAccess<struct TEnumerationKind, std::int64_t>;
// Identifiers of its type's element type, held as bits.
using TSetAccess = TOrdinalAccess<struct TSetKind, std::uint32_t>;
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

using TPropertyAccess = std::variant<TIntegerAccess, TEnumerationAccess, TSetAccess, TTextAccess,
                                     TObjectAccess, TReferenceAccess, TEventAccess>;

// One row of a class's published-property table.
struct TPropertyInfo {
  std::string_view name;
  // The declared default of an integer, enumeration or set (a set as its bits); none: always
  // written.
  std::optional<std::int64_t> defaultValue;
  // The stored rule; null: always stored.
  bool (*stored)(const TPersistent&);
  TPropertyAccess access;
};

bool NeverStored(const TPersistent&);

// A property that a class streams by its own rule, after its published ones. Its kind is that of
// its accessors: a Boolean stored as its tag alone (an enumeration's accessors), an integer, a
// pair of integers, or the lines.
struct TPairAccess {
  std::pair<int, int> (*get)(const TPersistent&);
  void (*set)(TPersistent&, std::pair<int, int>);
};
struct TLinesAccess {
  TStrings& (*get)(TPersistent&);
};

struct TDefinedProperty {
  std::string_view name;
  // Whether the writer writes it.
  bool (*hasData)(const TPersistent&);
  std::variant<TEnumerationAccess, TIntegerAccess, TPairAccess, TLinesAccess> access;
};

// Accessors from member functions, so that a row names the getter and setter it uses. The type
// the getter returns picks the kind: a set, an enumeration (Boolean among them), another integer
// or a text; a row cannot pair a getter with accessors of another kind.
template <class>
struct TGetterTraits;
template <class C, class V>
struct TGetterTraits<V (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<V>;
};

template <class V>
concept SetValue = requires(V value) {
  value.Bits();
  V::FromBits(0u);
};

template <class V>
using TAccessOf = std::conditional_t<
    SetValue<V>, TSetAccess,
    std::conditional_t<std::is_enum_v<V> || std::is_same_v<V, bool>, TEnumerationAccess,
                       std::conditional_t<std::is_integral_v<V>, TIntegerAccess, TTextAccess>>>;

template <class F>
struct TSetterValue;
template <class A>
struct TSetterValue<void (*)(TPersistent&, A)> {
  using Type = A;
};

template <class Stored, class V>
Stored ToStored(const V& value) {
  if constexpr (SetValue<V>)
    return value.Bits();
  else
    return static_cast<Stored>(value);
}

template <class V, class Stored>
decltype(auto) FromStored(const Stored& stored) {
  if constexpr (SetValue<V>)
    return V::FromBits(stored);
  else if constexpr (std::is_same_v<V, bool>)
    return stored != 0;
  else if constexpr (std::is_same_v<V, Stored>)
    return (stored);
  else
    return static_cast<V>(stored);
}

template <auto Get, auto Set>
constexpr auto MemberAccessors() {
  using C = typename TGetterTraits<decltype(Get)>::Class;
  using V = typename TGetterTraits<decltype(Get)>::Value;
  using TAccess = TAccessOf<V>;
  using Stored = std::invoke_result_t<decltype(TAccess::get), const TPersistent&>;
  TAccess access{};
  access.get = [](const TPersistent& o) {
    return ToStored<Stored>((static_cast<const C&>(o).*Get)());
  };
  if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
    access.set = [](TPersistent& o, typename TSetterValue<decltype(TAccess::set)>::Type v) {
      (static_cast<C&>(o).*Set)(FromStored<V>(v));
    };
  }
  return access;
}

// An integer of the plain Integer type, a Boolean, or a text.
template <auto Get, auto Set = nullptr>
constexpr auto Accessors() {
  auto access = MemberAccessors<Get, Set>();
  using TAccess = decltype(access);
  static_assert(!std::is_same_v<TAccess, TSetAccess>, "a set names its type");
  if constexpr (std::is_same_v<TAccess, TIntegerAccess>) access.type = &IntegerType;
  if constexpr (std::is_same_v<TAccess, TEnumerationAccess>) {
    static_assert(std::is_same_v<typename TGetterTraits<decltype(Get)>::Value, bool>,
                  "an enumeration names its type");
    access.type = &BooleanType;
  }
  return access;
}

// An integer, enumeration or set of the type `type`.
template <auto Get, auto Set = nullptr>
constexpr auto Accessors(const TTypeInfo& type) {
  auto access = MemberAccessors<Get, Set>();
  static_assert(!std::is_same_v<decltype(access), TTextAccess>, "a text has no type");
  access.type = &type;
  return access;
}
