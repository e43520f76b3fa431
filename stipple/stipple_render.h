#pragma once

#include "program/color.h"
#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// True when the pixel in row r and column k (both from 0) of a stipple block of the given size
// belongs to the round dot. Sizes other than 8, 6 and 4 have no dot.
bool InRoundDot(int stippleSize, int r, int k);

// Draws the dot of a stipple centred on (X, Y) in color: round, or at stipple size 8 the full
// square when round is false. Only pixels with 1 <= x < width and 1 <= y < height of the work
// canvas are drawn; with record, each drawn pixel's PixelPaintMap entry becomes paint.
void CaptureStipple(ProgramData& data, int X, int Y, int paint, ColorValue color, bool round,
                    bool record, Progress& progress);
// CaptureStipple in the colour of PaintColors(paint). Note: record comes before round.
void DrawOneStipple(ProgramData& data, int X, int Y, int paint, bool record, bool round,
                    Progress& progress);
// CaptureStipple in the colour of StipplePaints(paint), used while a conversion collects paints.
void DrawTempStipple(ProgramData& data, int X, int Y, int paint, bool record, bool round,
                     Progress& progress);
// Draws the round dot of StippleGrid(column, row) in color without recording, to highlight it.
void DrawColorStipple(ProgramData& data, int column, int row, ColorValue color, Progress& progress);

// Redraws every stipple of StippleGrid as a square (at size 8) or round dot, recording its
// paint, then keeps a copy of the work canvas in StippleFrame.
void DrawStipplePicture(ProgramData& data, Progress& progress);
// Fills the whole work canvas, row 0 and column 0 included, with one colour.
void EraseToColor(ProgramData& data, ColorValue color);

}  // namespace tessaro
