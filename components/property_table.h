#pragma once

#include <span>
#include <string_view>

#include "components/property_info.h"

// A class's published properties: those of its base class first, then its own, in stream order. A
// class lists only the rows it adds, so that a property is declared once, by the class that
// publishes it.
class TPropertyTable {
 public:
  explicit constexpr TPropertyTable(std::span<const TPropertyInfo> own,
                                    const TPropertyTable* base = nullptr)
      : own_(own), base_(base) {}

  // Every row in stream order.
  template <class Visit>
  void ForEach(const Visit& visit) const {
    if (base_) base_->ForEach(visit);
    for (const TPropertyInfo& row : own_) visit(row);
  }
  // The first row of that name, found without regard to letter case, or null.
  const TPropertyInfo* Find(std::string_view name) const;
  // Gives `object` every row's declared default, through the rows' setters in stream order: a
  // class's constructor calls it, so that the row is the one place a default is stated. A setter
  // that changes another property too (Align the anchors, Color the ParentColor switch) has its
  // row before that property's.
  void SetDefaults(TPersistent& object) const;

 private:
  std::span<const TPropertyInfo> own_;
  const TPropertyTable* base_;
};
