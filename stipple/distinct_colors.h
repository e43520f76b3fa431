#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "program/color.h"

namespace tessaro {

// The distinct values of a list of colours, each once in the order they first appear, and for
// every colour of the list its place among them.
struct DistinctColors {
  std::vector<ColorValue> colors;
  std::vector<int> placeOf;
  // For each distinct colour: the position in the list where it first appears, and how often it
  // appears.
  std::vector<std::size_t> firstPosition;
  std::vector<int> occurrences;
};

// Groups a list of colours (such as the sampled colours of all stipples) by value, in time
// linear in the list.
DistinctColors FindDistinctColors(std::span<const ColorValue> colors);

}  // namespace tessaro
