#include "components/property_table.h"

#include "components/same_text.h"

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  if (base_) {
    if (const TPropertyInfo* row = base_->Find(name)) return row;
  }
  for (const TPropertyInfo& row : own_)
    if (SameText(row.name, name)) return &row;
  return nullptr;
}
