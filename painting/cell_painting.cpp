#include "painting/cell_painting.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "program/level.h"
#include "stipple/stipple_render.h"

namespace tessaro {

namespace {

// One row run of pixels, relative to a stipple's centre.
struct Span {
  int dy;
  int firstDx;
  int lastDx;
};

// The offsets a smear reaches lie within -reach .. reach of the stipple's centre.
int SmearReach(int stippleSize) { return stippleSize / 2 + stippleSize; }

// The pixels a smear covers, as a square of (2 reach + 1)^2 flags: the round dot drawn at the
// stipple's centre and at the S - 1 pixel steps after it towards one neighbour.
std::vector<std::uint8_t> SmearCover(int stippleSize, NeighbourStep step) {
  const int half = stippleSize / 2;
  const int reach = SmearReach(stippleSize);
  const int side = 2 * reach + 1;
  std::vector<std::uint8_t> covered(static_cast<std::size_t>(side * side), 0);
  for (int t = 0; t < stippleSize; ++t) {
    for (int r = 0; r < stippleSize; ++r) {
      for (int k = 0; k < stippleSize; ++k) {
        if (!InRoundDot(stippleSize, r, k)) continue;
        const int dx = k - half + t * step.dx;
        const int dy = r - half + t * step.dy;
        covered[static_cast<std::size_t>((dy + reach) * side + dx + reach)] = 1;
      }
    }
  }
  return covered;
}

// The covered pixels as row runs.
std::vector<Span> SpansOf(const std::vector<std::uint8_t>& covered, int reach) {
  const int side = 2 * reach + 1;
  std::vector<Span> spans;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const auto at = [&](int x) {
        return covered[static_cast<std::size_t>((dy + reach) * side + x + reach)] != 0;
      };
      if (!at(dx) || (dx > -reach && at(dx - 1))) continue;
      int last = dx;
      while (last < reach && at(last + 1)) ++last;
      spans.push_back({dy, dx, last});
    }
  }
  return spans;
}

// The shapes of the smears of one stipple size towards any set of neighbours, indexed by the set:
// bit d - 1 stands for direction d. All dots of a stipple's smears take one colour and one
// paint, so drawing their union once gives exactly the picture of drawing the dots one by one.
using SmearShapes = std::array<std::vector<Span>, 256>;

SmearShapes BuildSmearShapes(int stippleSize) {
  std::array<std::vector<std::uint8_t>, 8> covers;
  for (int d = 0; d < 8; ++d) covers[d] = SmearCover(stippleSize, kNeighbours[d]);
  SmearShapes shapes;
  std::vector<std::uint8_t> covered(covers[0].size());
  for (unsigned set = 1; set < 256; ++set) {
    std::fill(covered.begin(), covered.end(), 0);
    for (int d = 0; d < 8; ++d) {
      if ((set & (1u << d)) == 0) continue;
      for (std::size_t i = 0; i < covered.size(); ++i) covered[i] |= covers[d][i];
    }
    shapes[set] = SpansOf(covered, SmearReach(stippleSize));
  }
  return shapes;
}

// Built on first use for the sizes 4, 6 and 8; null for other sizes, which have no dot.
const SmearShapes* SmearShapesOf(int stippleSize) {
  switch (stippleSize) {
    case 4: {
      static const SmearShapes shapes = BuildSmearShapes(4);
      return &shapes;
    }
    case 6: {
      static const SmearShapes shapes = BuildSmearShapes(6);
      return &shapes;
    }
    case 8: {
      static const SmearShapes shapes = BuildSmearShapes(8);
      return &shapes;
    }
    default: return nullptr;
  }
}

// Paints the spans around (cx, cy) within the canvas limits of the stipple drawing, recording.
// The work canvas is always in copy mode while painting, so rows are filled directly.
void PaintSpans(ProgramData& data, const std::vector<Span>& spans, int cx, int cy, ColorValue color,
                int paint) {
  Canvas& canvas = data.WorkFrame;
  PaintMap& map = data.PixelPaintMap;
  const auto recorded = static_cast<std::int16_t>(paint);
  for (const Span& span : spans) {
    const int py = cy + span.dy;
    if (py < 1 || py >= canvas.height()) continue;
    const int first = std::max(1, cx + span.firstDx);
    const int last = std::min(canvas.width() - 1, cx + span.lastDx);
    if (first > last) continue;
    ColorValue* row = canvas.data() + static_cast<std::size_t>(py) * canvas.width();
    std::fill(row + first, row + last + 1, color);
    const int lastRecorded = std::min(last, map.maxColumn());
    if (py > map.maxRow() || first > lastRecorded) continue;
    std::fill(&map(first, py), &map(lastRecorded, py) + 1, recorded);
  }
}

// Smears reach the last column but, like the flood, stop one short of the last row.
bool InRangeForSmear(const ProgramData& data, int x, int y, NeighbourStep step) {
  return NeighbourWithin(x, y, step, data.GridColumns, data.GridRows - 1);
}

// The smears of stipple (x, y) towards the directions of a set (bit d - 1 for direction d).
void SmearTowards(ProgramData& data, unsigned directions, int x, int y, int paint) {
  const SmearShapes* shapes = SmearShapesOf(data.StippleSize);
  if (shapes == nullptr) return;
  const StippleCell& stipple = data.StippleGrid(x, y);
  PaintSpans(data, (*shapes)[directions], stipple.X, stipple.Y, data.PaintColors[paint].color(),
             paint);
}

}  // namespace

void PaintOneCell(ProgramData& data, std::int32_t area, Progress& progress) {
  const CellRecord& cell = data.CellList[static_cast<std::size_t>(area)];
  const int paint = cell.Paint;
  for (const GridPoint member : cell.Members) {
    if (cell.Count == 1) {
      data.CellGrid(member.Column, member.Row).Loner = true;
      return;
    }
    // Every neighbour of the area's paint gets a smear towards it: one shape for all of them.
    unsigned directions = 0;
    for (int direction = 1; direction <= 8; ++direction) {
      const NeighbourStep step = kNeighbours[direction - 1];
      if (!InRangeForSmear(data, member.Column, member.Row, step)) continue;
      const int nx = member.Column + step.dx;
      const int ny = member.Row + step.dy;
      if (data.CellGrid(nx, ny).Marked && data.StippleGrid(nx, ny).Paint == paint) {
        directions |= 1u << (direction - 1);
      }
    }
    if (directions != 0) SmearTowards(data, directions, member.Column, member.Row, paint);
  }
  progress.tick();
}

void MoveSpot(ProgramData& data, int direction, int x, int y, int paint) {
  SmearTowards(data, 1u << (direction - 1), x, y, paint);
}

void RedrawLoners(ProgramData& data, const StipplesByPaint& stipples, int paint, bool round,
                  Progress& progress) {
  for (const GridPoint point : stipples.of(paint)) {
    CellMark& mark = data.CellGrid(point.Column, point.Row);
    if (CheckLoner(data, point.Column, point.Row, paint)) {
      mark.Loner = true;
      const StippleCell& stipple = data.StippleGrid(point.Column, point.Row);
      DrawOneStipple(data, stipple.X, stipple.Y, paint, true, round, progress);
    } else if (mark.Loner) {
      mark.Loner = false;
    }
  }
}

int SmallSpotThreshold(int stippleSize) {
  const Level* level = FindLevelOfSize(stippleSize);
  return level != nullptr ? level->smallSpotThreshold : 0;
}

void FixSmallSpots(ProgramData& data, Progress& progress) {
  const int size = data.StippleSize;
  const int threshold = SmallSpotThreshold(size);
  if (threshold == 0) return;
  const Canvas& canvas = data.WorkFrame;
  for (int py = 1, gy = 1; py <= data.WorkHeight && gy <= data.GridRows; py += size, ++gy) {
    for (int px = 1, gx = 1; px <= data.WorkWidth && gx <= data.GridColumns; px += size, ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      const ColorValue target = data.PaintColors[stipple.Paint].color();
      int showing = 0;
      for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) showing += canvas.pixel(px + i, py + j) == target;
      }
      if (showing < threshold) {
        DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, true, true, progress);
      }
    }
    progress.tick();
  }
}

}  // namespace tessaro
