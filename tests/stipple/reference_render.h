#pragma once

// Literal stipple drawing for the reference procedures of the tests: every dot pixel by pixel
// from the documented dot shapes, clipped to 1 <= x < width, 1 <= y < height of the work canvas.

#include <string>

#include "program/program_data.h"
#include "program/progress.h"
#include "support/documented_values.h"

namespace tessaro::reference {

inline ColorValue ColorOf(const PaintRecord& paint) {
  return paint.Red + 256 * paint.Green + 65536 * paint.Blue;
}

// Whether the pixel in row r, column k of the block belongs to the dot.
inline bool InDot(int stippleSize, int r, int k, bool round) {
  if (stippleSize == 8 && !round) return true;
  const std::vector<documented::DotRow> rows = documented::RoundDot(stippleSize);
  if (r >= static_cast<int>(rows.size())) return false;
  return rows[static_cast<std::size_t>(r)].first <= k &&
         k <= rows[static_cast<std::size_t>(r)].last;
}

inline void CaptureStipple(ProgramData& data, int X, int Y, int paint, ColorValue color, bool round,
                           bool record) {
  const int size = data.StippleSize;
  const int half = data.HalfStippleSize;
  Canvas& canvas = data.WorkFrame;
  for (int r = 0; r < size; ++r) {
    for (int k = 0; k < size; ++k) {
      if (!InDot(size, r, k, round)) continue;
      const int px = X - half + k;
      const int py = Y - half + r;
      if (px < 1 || px >= canvas.width() || py < 1 || py >= canvas.height()) continue;
      if (record) data.PixelPaintMap(px, py) = static_cast<std::int16_t>(paint);
      canvas.setPixel(px, py, color);
    }
  }
}

inline void DrawOneStipple(ProgramData& data, int X, int Y, int paint, bool record, bool round) {
  reference::CaptureStipple(data, X, Y, paint, ColorOf(data.PaintColors[paint]), round, record);
}

inline void DrawColorStipple(ProgramData& data, int column, int row, ColorValue color) {
  const StippleCell& stipple = data.StippleGrid(column, row);
  reference::CaptureStipple(data, stipple.X, stipple.Y, 0, color, true, false);
}

inline void EraseToColor(ProgramData& data, ColorValue color) { data.WorkFrame.fill(color); }

inline void DrawStipplePicture(ProgramData& data, Progress& progress) {
  progress.caption(documented::kRedrawingStipples);
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const StippleCell& stipple = data.StippleGrid(column, row);
      reference::DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, true, false);
    }
  }
  progress.caption(std::string(documented::kIdleCaptionStart) + data.PhotoName);
  data.StippleFrame.copyFrom(data.WorkFrame);
}

}  // namespace tessaro::reference
