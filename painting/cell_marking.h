#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "program/cells.h"
#include "program/grid.h"
#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// Marker colours drawn on the work canvas while areas are found; the paint run erases them.
constexpr ColorValue kSeedMarker = RGB(255, 0, 0);
constexpr ColorValue kJoinMarker = RGB(128, 0, 0);
constexpr ColorValue kQueuedMarker = RGB(64, 0, 0);
constexpr ColorValue kLonerMarker = RGB(0, 0, 255);

// The eight neighbours of a stipple in the order every flood and test visits them.
struct NeighbourStep {
  int dx;
  int dy;
};
inline constexpr NeighbourStep kNeighbours[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                                 {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};

// The work list of a flood fill: a first-in first-out queue of points. A per-point "queued" flag
// answers "is it listed?" at once, so a flood costs time in proportion to its appends instead of
// a scan of the whole list per append.
class TestCells {
 public:
  // Empties the list and sizes the flags for points (0..columns + 1, 0..rows + 1): a seed's
  // first neighbours may lie one step outside the grid.
  void reallocate(int columns, int rows);

  int count() const { return static_cast<int>(slots_.size() - head_); }
  GridPoint first() const { return slots_[head_]; }
  bool holds(int x, int y) const { return count() > 0 && queued_(x, y); }
  void append(int x, int y);
  void removeFirst();
  // Drops whatever is still listed; the storage is kept for the next flood.
  void clear();

 private:
  std::vector<GridPoint> slots_;
  std::size_t head_ = 0;
  Grid<std::uint8_t> queued_;
};

// The stipples of every paint in row-major order, so that a pass over the stipples of one paint
// costs their number rather than the whole grid.
class StipplesByPaint {
 public:
  explicit StipplesByPaint(const ProgramData& data);
  // Empty for paints that no stipple has.
  std::span<const GridPoint> of(int paint) const;

 private:
  std::vector<std::size_t> start_;  // members of paint p: points_[start_[p] .. start_[p + 1])
  std::vector<GridPoint> points_;
};

// The state of one marking pass: the number the next area found gets, the flood's work list and
// the stipples of each paint.
struct CellMarking {
  explicit CellMarking(const ProgramData& data);
  std::int32_t CellCounter = 1;
  TestCells testCells;
  StipplesByPaint stipples;
};

// True when each coordinate of the neighbour (x + dx, y + dy) that differs from the stipple's own
// lies within 1..lastColumn or 1..lastRow.
bool NeighbourWithin(int x, int y, NeighbourStep step, int lastColumn, int lastRow);
// True when the neighbour may be reached by a flood expansion or looked at by the loner test:
// the last column and row are out of range.
bool InRangeForExpansion(const ProgramData& data, int x, int y, NeighbourStep step);

// Finds every area of one paint, seeds in row-major order, numbering them from CellCounter on.
void MarkCells(ProgramData& data, CellMarking& marking, int paint, Progress& progress);
// Grows the area of the seed (x, y), already numbered and marked, breadth first.
void MarkOneCell(ProgramData& data, TestCells& testCells, int x, int y, int paint,
                 std::int32_t area, Progress& progress);
// Appends (x, y) to the work list unless it is listed already or, on a non-empty list, marked.
void AddToTestCells(ProgramData& data, TestCells& testCells, int x, int y, Progress& progress);
// Removes the first point of the work list.
void RemoveCell(TestCells& testCells);
// True when no neighbour in range for expansion has the paint.
bool CheckLoner(const ProgramData& data, int x, int y, int paint);

// The areas of CellList in the order GetBiggestCell hands them out: largest Count first, of
// equal sizes the lower number first; areas with Count 0 never.
class BiggestCellOrder {
 public:
  explicit BiggestCellOrder(const std::vector<CellRecord>& cellList);

 private:
  friend std::int32_t GetBiggestCell(std::vector<CellRecord>& CellList, BiggestCellOrder& order);
  std::vector<std::int32_t> areas_;
  std::size_t next_ = 0;
};

// The largest area not yet painted, now marked Painted, or 0 when none is left (slot 0 is then
// marked Painted).
std::int32_t GetBiggestCell(std::vector<CellRecord>& CellList, BiggestCellOrder& order);

}  // namespace tessaro
