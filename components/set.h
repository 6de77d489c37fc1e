/*
 * Holds a set as one 32-bit mask, a member of ordinal n being bit n, so that sets compare as
 * integers.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of enumeration members with ordinals 0 to 31, as the component stream stores sets.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E member : members) Include(member);
  }
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet set;
    // Bits that belong to no member are kept too, and count in comparisons.
    set.bits_ = bits;
    return set;
  }

  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr bool Contains(E member) const { return (bits_ & Bit(member)) != 0; }
  constexpr TSet& Include(E member) {
    bits_ |= Bit(member);
    return *this;
  }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr std::uint32_t Bit(E member) {
    // Ordinal 3 gives 8; an ordinal outside 0 to 31 would make the shift undefined.
    return std::uint32_t{1} << static_cast<int>(member);
  }
  std::uint32_t bits_ = 0;
};
