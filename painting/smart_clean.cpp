#include "painting/smart_clean.h"

#include <vector>

namespace tessaro {

namespace {

struct Offset {
  int dx;
  int dy;
};

// The pixels of one block corner, relative to the stipple's centre, in the order they are
// filled: the shared set takes the edge neighbours' common paint, the own set the stipple's.
struct Corner {
  std::vector<Offset> shared;
  std::vector<Offset> own;
};

// Corners in the order upper left, upper right, lower left, lower right.
using CornerSets = std::vector<Corner>;

const CornerSets kCorners4 = {{{{-2, -2}}, {}}, {{{1, -2}}, {}}, {{{-2, 1}}, {}}, {{{1, 1}}, {}}};

const CornerSets kCorners6 = {{{{-3, -3}, {-2, -3}, {-3, -2}}, {}},
                              {{{2, -3}, {1, -3}, {2, -2}}, {}},
                              {{{-3, 2}, {-3, 1}, {-2, 2}}, {}},
                              {{{2, 2}, {2, 1}, {1, 2}}, {}}};

const CornerSets kCorners8 = {{{{-4, -4}, {-3, -4}, {-4, -3}}, {{-2, -4}, {-4, -2}}},
                              {{{2, -4}, {3, -4}, {3, -3}}, {{1, -4}, {3, -2}}},
                              {{{-4, 3}, {-4, 2}, {-3, 3}}, {{-4, 1}, {-2, 3}}},
                              {{{3, 3}, {3, 2}, {2, 3}}, {{3, 1}, {1, 3}}}};

void FillCorners(ProgramData& data, int cx, int cy, const std::vector<Offset>& pixels, int paint) {
  const ColorValue color = data.PaintColors[paint].color();
  for (const Offset pixel : pixels) ColorPset(data, cx + pixel.dx, cy + pixel.dy, color, paint);
}

void SmartClean(ProgramData& data, const CornerSets& corners) {
  const auto paintAt = [&](int column, int row) -> int {
    return data.StippleGrid(column, row).Paint;
  };
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      const int own = stipple.Paint;
      // The right and lower neighbours count only up to the column and row before the last,
      // and a missing upper or lower neighbour has paint 0, which matches no paint.
      const int left = gx - 1 >= 1 ? paintAt(gx - 1, gy) : own;
      const int right = gx + 1 <= data.GridColumns - 1 ? paintAt(gx + 1, gy) : own;
      const int above = gy - 1 >= 1 ? paintAt(gx, gy - 1) : 0;
      const int below = gy + 1 <= data.GridRows - 1 ? paintAt(gx, gy + 1) : 0;
      const int pairs[4][2] = {{left, above}, {right, above}, {left, below}, {right, below}};
      for (int corner = 0; corner < 4; ++corner) {
        const int q = pairs[corner][0] == pairs[corner][1] ? pairs[corner][0] : own;
        FillCorners(data, stipple.X, stipple.Y, corners[corner].shared, q);
        FillCorners(data, stipple.X, stipple.Y, corners[corner].own, own);
      }
    }
  }
}

}  // namespace

void ColorPset(ProgramData& data, int x, int y, ColorValue color, int paint) {
  if (data.WorkFrame.pixel(x, y) != kBlack) return;
  data.WorkFrame.setPixel(x, y, color);
  if (data.PixelPaintMap.contains(x, y))
    data.PixelPaintMap(x, y) = static_cast<std::int16_t>(paint);
}

void SmartClean4(ProgramData& data) { SmartClean(data, kCorners4); }
void SmartClean6(ProgramData& data) { SmartClean(data, kCorners6); }
void SmartClean8(ProgramData& data) { SmartClean(data, kCorners8); }

}  // namespace tessaro
