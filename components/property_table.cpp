/*
 * Looks up rows and applies declared defaults through a chain of tables. The base table is
 * searched first, so its row wins over an own row of the same name.
 */
#include "components/property_table.h"

#include <cstdint>
#include <type_traits>
#include <variant>

#include "components/same_text.h"

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  if (base_) {
    if (const TPropertyInfo* row = base_->Find(name)) return row;
  }
  for (const TPropertyInfo& row : own_)
    if (SameText(row.name, name)) return &row;
  return nullptr;
}

void TPropertyTable::SetDefaults(TPersistent& object) const {
  ForEach([&object](const TPropertyInfo& row) {
    if (!row.defaultValue) return;
    // One default serves several kinds of row: a set takes it as its 32-bit mask, integers and
    // enumerations take it as it is, and a row of another kind keeps its value.
    std::visit(
        [&object, value = *row.defaultValue](const auto& access) {
          using TAccess = std::remove_cvref_t<decltype(access)>;
          if constexpr (std::is_same_v<TAccess, TSetAccess>)
            access.set(object, static_cast<std::uint32_t>(value));
          else if constexpr (std::is_same_v<TAccess, TIntegerAccess> ||
                             std::is_same_v<TAccess, TEnumerationAccess>)
            access.set(object, value);
        },
        row.access);
  });
}
