/*
 * Searches each table linearly: the first match wins, and no match gives nullopt rather than an
 * error.
 */
#include "components/type_info.h"

#include "components/same_text.h"

std::optional<std::int64_t> TTypeInfo::OrdinalOf(std::string_view identifier) const {
  // The index is the ordinal, so a table must run from 0 without gaps.
  for (std::size_t i = 0; i < identifiers.size(); ++i)
    if (SameText(identifiers[i], identifier)) return static_cast<std::int64_t>(i);
  return std::nullopt;
}

std::optional<std::string_view> TTypeInfo::NameOf(std::int64_t value) const {
  for (const TIdentMapEntry& entry : names)
    if (entry.value == value) return entry.name;
  return std::nullopt;
}

std::optional<std::int64_t> TTypeInfo::ValueOf(std::string_view valueName) const {
  for (const TIdentMapEntry& entry : names)
    if (SameText(entry.name, valueName)) return entry.value;
  return std::nullopt;
}

namespace {

constexpr std::string_view BooleanIdentifiers[] = {"False", "True"};

}  // namespace

const TTypeInfo IntegerType{};
// False is 0 and True is 1 by position; names stays empty.
const TTypeInfo BooleanType{BooleanIdentifiers};
