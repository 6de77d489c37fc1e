#pragma once

#include <cstdint>
#include <string_view>

// A hash of a file's name that stays the same in every version of the program (FNV-1a), for
// names that must be told apart or recognised again later.
constexpr std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}
