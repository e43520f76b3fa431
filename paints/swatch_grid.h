#pragma once

#include <string>
#include <vector>

#include "program/canvas.h"
#include "program/paint_record.h"

namespace tessaro {

// The palette grids of the Paint Shop and the Template Shop: one square swatch per paint, row
// by row, each with a one-pixel white outline.

// The swatch edge the grids start from: 255 twips, 17 pixels.
inline constexpr int kSwatchSize = 17;

// The swatch edge, starting from swatchSize, for count paints on a canvas of width x height:
// it shrinks until the columns times the rows (each the canvas side divided by the edge,
// rounded half to even) cover the count, then until the rows fit the height.
int FitSwatchSize(int swatchSize, int count, int width, int height);

// The top-left corner of a swatch on its canvas.
struct SwatchOrigin {
  int x = 0;
  int y = 0;
};

// Where swatches 1..count of edge swatchSize go on a canvas width pixels wide (slot 0 unused):
// from the top-left corner along the row, a row ending where the next swatch would reach the
// right edge.
std::vector<SwatchOrigin> SwatchGridOrigins(int count, int swatchSize, int width);

// The slot (1..) of the swatch of edge swatchSize that holds the canvas point (x, y), among the
// SwatchGridOrigins origins; 0 off every swatch.
int SwatchAt(const std::vector<SwatchOrigin>& origins, int swatchSize, int x, int y);

// A paint as its swatch's tooltip names it: maker, colour name and part number.
std::string SwatchDescription(const PaintRecord& paint);

// Draws paints 1..count as swatches of edge swatchSize at their SwatchGridOrigins. The rest of
// the canvas is left.
void DrawSwatchGrid(Canvas& canvas, const Palette& paints, int swatchSize);

// Draws one swatch: a square of edge swatchSize at (x, y) filled with color, outlined in white.
void DrawSwatch(Canvas& canvas, int x, int y, int swatchSize, ColorValue color);

}  // namespace tessaro
