#pragma once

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

// Draws paints 1..count as swatches of edge swatchSize from the top-left corner; a row ends
// where the next swatch would reach the canvas's right edge. The rest of the canvas is left.
void DrawSwatchGrid(Canvas& canvas, const Palette& paints, int swatchSize);

}  // namespace tessaro
