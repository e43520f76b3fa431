#pragma once

#include <vector>

#include "output/pattern_geometry.h"
#include "output/pattern_layout.h"

namespace tessaro {

// Labels for the areas that have no room for their own: each is printed at the smallest size
// nearby, where the picture leaves room, with a thin line from the label into its area.

// A label outside its area and its line, in canvas pixels.
struct LeaderLabel {
  PlacedSymbol label;                               // centred on (x, y), at the smallest size
  double left = 0, top = 0, right = 0, bottom = 0;  // the label's box
  double fromX = 0, fromY = 0;  // where the line leaves the label, just outside its box
  double toX = 0, toY = 0;      // where it ends, inside the area: the area's roomiest pixel
  // Whether the label, its line and its end all lie in the part of the picture the tile shows.
  bool shownWhole(const PatternTile& tile) const;
};

// Finds for each of plan.listed, smallest areas first, the nearest spot where its label fits
// inside another area without covering a symbol or a label placed before, in the same tile as its
// area; failing that, the nearest spot that covers no label. Each placed one leaves plan.listed,
// which keeps only what fits nowhere, in its order. The same plan always gives the same labels.
std::vector<LeaderLabel> PlaceLeaderLabels(const PatternGeometry& geometry,
                                           const PatternLayout& layout, const SymbolBoxes& glyphs,
                                           SymbolPlan& plan);

}  // namespace tessaro
