#include "stipple/distinct_colors.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tessaro {

DistinctColors FindDistinctColors(std::span<const ColorValue> colors) {
  DistinctColors distinct;
  distinct.placeOf.reserve(colors.size());
  // An open-addressing table of places, at most half full, probed linearly from a
  // multiplicative hash of the colour: one look-up costs a few reads of one array, without the
  // node allocations of a general map.
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * colors.size()));
  const int shift = 32 - std::countr_zero(slots);
  constexpr int kEmpty = -1;
  std::vector<int> table(slots, kEmpty);
  for (std::size_t position = 0; position < colors.size(); ++position) {
    const ColorValue color = colors[position];
    const auto key = static_cast<std::uint32_t>(color);
    std::size_t slot = (key * 0x9E3779B1u) >> shift;
    while (table[slot] != kEmpty &&
           distinct.colors[static_cast<std::size_t>(table[slot])] != color) {
      slot = (slot + 1) & (slots - 1);
    }
    if (table[slot] == kEmpty) {
      table[slot] = static_cast<int>(distinct.colors.size());
      distinct.colors.push_back(color);
      distinct.firstPosition.push_back(position);
      distinct.occurrences.push_back(0);
    }
    distinct.placeOf.push_back(table[slot]);
    ++distinct.occurrences[static_cast<std::size_t>(table[slot])];
  }
  return distinct;
}

}  // namespace tessaro
