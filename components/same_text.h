#pragma once

#include <algorithm>
#include <string_view>

// Names, identifiers and paths in component streams are compared without regard to the case of
// ASCII letters; other characters must match exactly, so the comparison never depends on a locale.
bool SameText(std::string_view a, std::string_view b);

// The first of `items` (pointers to components) whose name is `name` by SameText; none for an
// empty name, since unnamed components are never found by name.
template <class Items>
auto FindByName(const Items& items, std::string_view name) -> typename Items::value_type {
  if (name.empty()) return nullptr;
  auto found =
      std::ranges::find_if(items, [&](auto* item) { return SameText(item->Name(), name); });
  return found == items.end() ? nullptr : *found;
}
