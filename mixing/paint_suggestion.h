#pragma once

#include <span>
#include <string>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"

namespace tessaro {

class WorkerPool;

// A paint suggested to buy, with the shares of the photos' stipples whose nearest colour is the
// paint itself (alone) and a mix it goes into (inMixes), each from 0 to 1.
struct SuggestedPaint {
  PaintRecord paint;
  double alone = 0;
  double inMixes = 0;
};

struct PaintSuggestion {
  std::vector<SuggestedPaint> paints;  // in the order they were chosen
  double meanDeltaE = 0;  // of the stipple colours to their nearest paint or mix of those paints
};

// Chooses count paints of offered (fewer where it holds fewer) whose paints and, with mostPaints
// 2 or 3, mixes of two or three of them (the recipes of EnumerateRecipes) serve the photos best.
// photos holds each photo's sampled stipple colours; every photo weighs the same, whatever its
// stipple count. For the choice the colours are pooled into clusters of like colours (the sRGB
// cube cut into cells of 14 values a side), each with its weight and mean CIELAB colour. The
// choice is greedy: starting from no paint, each step adds the offered paint that most lowers the
// weighted mean CIEDE2000 of the clusters to their nearest candidate colour (the chosen paints,
// the new paint and, with mixing, their mixes that hold the new paint); of equally good paints the
// first offered wins. Each cluster keeps its best difference so far, so a step compares only the
// colours the new paint brings, and lower bounds of CIEDE2000 rule out most paints and clusters
// before the formula is computed. The shares and the mean difference are then worked out over
// the distinct stipple colours themselves, each served by its nearest recipe of the chosen paints
// (of equally near ones the one of fewer paints and parts).
PaintSuggestion SuggestPaints(const Palette& offered,
                              std::span<const std::vector<ColorValue>> photos, int count,
                              int mostPaints, WorkerPool& pool);

// The line that shows a suggested paint: its shares in per cent with one decimal, then the paint
// as RecipeText names it: " 12.5% alone  30.0% in mixes  FolkArt Acrylic Colors Barn Wood 936".
std::string SuggestionLine(const SuggestedPaint& suggested);

}  // namespace tessaro
