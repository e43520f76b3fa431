/*
 * Turns stipples into pixels on the work canvas and, where asked, into paint numbers in
 * PixelPaintMap. The capture and draw functions differ mainly in where the colour comes from, and
 * all end in DrawDot, which clips each dot row by row. InRoundDot answers from the same row table,
 * so its answer agrees with the round dots drawn. StippleFrame is refreshed only by a full redraw.
 */
#include "stipple/stipple_render.h"

#include <algorithm>

namespace tessaro {

namespace {

// First and last column of the round dot in each block row; rows not listed are full.
struct DotRow {
  int first;
  int last;
};

DotRow RoundDotRow(int stippleSize, int r) {
  switch (stippleSize) {
    case 8:
      if (r == 0 || r == 7) return {2, 5};
      if (r == 1 || r == 6) return {1, 6};
      return {0, 7};
    case 6:
      if (r == 0 || r == 5) return {1, 4};
      return {0, 5};
    case 4:
      if (r == 0 || r == 3) return {1, 2};
      return {0, 3};
    // An empty span: first lies after last, so InRoundDot finds no column in it.
    default: return {0, -1};
  }
}

void DrawDot(ProgramData& data, int X, int Y, int paint, ColorValue color, bool round,
             bool record) {
  const int size = data.StippleSize;
  if (size != 8 && size != 6 && size != 4) return;
  const int half = data.HalfStippleSize;
  const bool square = size == 8 && !round;
  Canvas& canvas = data.WorkFrame;
  PaintMap& map = data.PixelPaintMap;
  for (int r = 0; r < size; ++r) {
    // With size 8, half 4 and Y = 10, the rows run from 6 to 13; a round dot's top row at X = 10
    // covers columns 8 to 11.
    const int py = Y - half + r;
    if (py < 1 || py >= canvas.height()) continue;
    const DotRow span = square ? DotRow{0, size - 1} : RoundDotRow(size, r);
    // The row's pixels from column 1 to the last but one, like every stipple drawing.
    const int first = std::max(X - half + span.first, 1);
    const int last = std::min(X - half + span.last, canvas.width() - 1);
    if (first > last) continue;
    // The map's bounds are checked apart from the canvas's, so a pixel beyond the map is still
    // drawn but not recorded.
    const int lastRecorded = std::min(last, map.maxColumn());
    if (record && py <= map.maxRow() && first <= lastRecorded) {
      // The fill relies on a map row being contiguous in memory; the + 1 makes the end exclusive.
      std::fill(&map(first, py), &map(lastRecorded, py) + 1, static_cast<std::int16_t>(paint));
    }
    canvas.horizontalSpan(first, last, py, color);
  }
}

}  // namespace

bool InRoundDot(int stippleSize, int r, int k) {
  if (r < 0 || r >= stippleSize) return false;
  const DotRow span = RoundDotRow(stippleSize, r);
  return k >= span.first && k <= span.last;
}

void CaptureStipple(ProgramData& data, int X, int Y, int paint, ColorValue color, bool round,
                    bool record, Progress& progress) {
  progress.tick();
  DrawDot(data, X, Y, paint, color, round, record);
}

void DrawOneStipple(ProgramData& data, int X, int Y, int paint, bool record, bool round,
                    Progress& progress) {
  CaptureStipple(data, X, Y, paint, data.PaintColors[paint].color(), round, record, progress);
}

void DrawTempStipple(ProgramData& data, int X, int Y, int paint, bool record, bool round,
                     Progress& progress) {
  CaptureStipple(data, X, Y, paint, data.StipplePaints[paint].color(), round, record, progress);
}

void DrawColorStipple(ProgramData& data, int column, int row, ColorValue color,
                      Progress& progress) {
  const StippleCell& stipple = data.StippleGrid(column, row);
  // Paint 0 is only a placeholder, since nothing is recorded.
  DrawDot(data, stipple.X, stipple.Y, 0, color, true, false);
  progress.tick();
}

// The canvas is not cleared first, so pixels outside the dots keep their earlier colour.
void DrawStipplePicture(ProgramData& data, Progress& progress) {
  progress.caption("Redrawing Stipples");
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const StippleCell& stipple = data.StippleGrid(column, row);
      DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, true, false, progress);
    }
    progress.tick();
  }
  progress.caption("Tessaro -" + data.PhotoName);
  data.StippleFrame.copyFrom(data.WorkFrame);
}

// PixelPaintMap and StippleFrame keep their contents.
void EraseToColor(ProgramData& data, ColorValue color) { data.WorkFrame.fill(color); }

}  // namespace tessaro
