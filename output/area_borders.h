#pragma once

#include <cstdint>
#include <vector>

#include "output/sheet_marks.h"
#include "program/color.h"
#include "program/symbol_shapes.h"

namespace tessaro {

// A symbol as the numbering stamps it: the area it marks, its paint and its anchor in canvas
// pixels (the shape's reference point lies at OutputScale times the anchor on the sheet).
struct PlacedSymbol {
  std::int32_t area = 0;
  int paint = 0;
  int x = 0;
  int y = 0;
  bool operator==(const PlacedSymbol&) const = default;
};

// The sheet an output command draws into, the marks of a sheet drawn later or a list that only
// records the symbols stamped, and how many of its pixels one canvas pixel spans: 2, 3 or 4 for
// Easy, Medium and Hard.
struct OutputTarget {
  OutputTarget(SheetMarks& marks, int scale) : Marks(&marks), OutputScale(scale) {}
  OutputTarget(std::vector<PlacedSymbol>& placed, int scale)
      : Placed(&placed), OutputScale(scale) {}

  // Sets the sheet pixel (OutputScale * x, OutputScale * y); a list of symbols ignores it.
  void dot(int x, int y, ColorValue color) const;
  // Stamps the symbol shape of paint, which marks area, with its reference point at
  // (OutputScale * x, OutputScale * y): the anchor is scaled, the shape is not. A list of symbols
  // records the symbols that show on a sheet: those of paints 1..kSymbolCount with a shape.
  void symbol(const PaintSymbols& symbols, int paint, ColorValue color, int x, int y,
              std::int32_t area) const;

  SheetMarks* Marks = nullptr;
  std::vector<PlacedSymbol>* Placed = nullptr;
  int OutputScale;
};

}  // namespace tessaro
