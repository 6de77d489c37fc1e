#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

// A named value of an integer type (clMaroon, DEFAULT_CHARSET, crDefault).
struct TIdentMapEntry {
  std::string_view name;
  std::int64_t value;
};

// What the component stream needs to know of a property's type: the identifiers of an
// enumeration (or of a set's element type) in ordinal order, the named values of an integer type,
// and the range of an integer type.
struct TTypeInfo {
  std::span<const std::string_view> identifiers = {};
  std::span<const TIdentMapEntry> names = {};
  std::int64_t min = std::numeric_limits<std::int32_t>::min();
  std::int64_t max = std::numeric_limits<std::int32_t>::max();

  // The ordinal of an identifier, found without regard to letter case.
  std::optional<std::int64_t> OrdinalOf(std::string_view identifier) const;
  // The first name whose value is `value`, or the value of a name (without regard to letter case).
  std::optional<std::string_view> NameOf(std::int64_t value) const;
  std::optional<std::int64_t> ValueOf(std::string_view valueName) const;
};

extern const TTypeInfo IntegerType;
extern const TTypeInfo BooleanType;
