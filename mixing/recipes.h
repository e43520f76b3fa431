#pragma once

#include <vector>

#include "mixing/pigment_mix.h"
#include "program/color.h"
#include "program/paint_record.h"

namespace tessaro {

// The most parts a recipe takes in all.
inline constexpr int kMostRecipeParts = 6;

// How to mix a colour from paints of a palette: one, two or three paints in whole parts, the parts
// with no common divisor (2:2 is 1:1).
struct MixRecipe {
  std::vector<Portion> portions;  // by ascending paint slot

  int totalParts() const;
  bool operator==(const MixRecipe&) const = default;
};

// Every recipe of the paints in slots 1..paintCount with at most mostPaints (1, 2 or 3) paints and
// at most kMostRecipeParts parts: every single paint, every pair in the ratios 1:1, 1:2, 2:1, 1:3,
// 3:1, 1:4, 2:3, 3:2, 4:1, 1:5, 5:1, and every triple in parts summing to at most 6. They come
// in a fixed order: fewer paints first, then fewer parts in all, then by the paints' slots, then
// by the parts in the paints' order (1:2 before 2:1).
std::vector<MixRecipe> EnumerateRecipes(int paintCount, int mostPaints);

// The recipe whose predicted colour is nearest to a target, with that colour and its CIEDE2000
// difference to the target.
struct BestMix {
  MixRecipe recipe;
  RgbComponents predicted;
  double deltaE = 0;
};

// The recipe of the owned paints (at least one) nearest to target by CIEDE2000, among those of at
// most mostPaints paints. Of equally near recipes the first in the order of EnumerateRecipes wins:
// fewer paints, then fewer parts, then the earlier paints.
BestMix BestRecipe(RgbComponents target, const Palette& owned, int mostPaints);

// The colours a conversion may choose from when it mixes: the owned paints as they are, then
// every recipe of two (and with mostPaints 3, of three) of them as a MixedPaint holding its
// predicted colour, in the order of EnumerateRecipes.
std::vector<PaintRecord> MixCandidates(const Palette& owned, int mostPaints);

}  // namespace tessaro
