#pragma once

#include <cstdint>
#include <vector>

namespace tessaro {

// A stipple of the grid (column, row) or, for the pixel-level numbering, a canvas pixel (x, y).
struct GridPoint {
  int Column = 0;
  int Row = 0;
  bool operator==(const GridPoint&) const = default;
};

// One paintable area: stipples of one paint that touch each other.
struct CellRecord {
  std::int32_t Count = 0;
  int Paint = 0;
  std::vector<GridPoint> Members;  // row-major order, used from slot 0
  bool Painted = false;
  bool operator==(const CellRecord&) const = default;
};

// Per-stipple record of the paint run.
struct CellMark {
  std::int32_t Cell = 0;
  bool Marked = false;
  bool Loner = false;
  bool operator==(const CellMark&) const = default;
};

}  // namespace tessaro
