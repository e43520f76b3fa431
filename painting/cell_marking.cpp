/*
 * Splits the stipple grid into numbered areas of touching stipples of one paint, and hands out
 * counted areas from the largest down. CellMarking sorts the stipples by paint once, so paints
 * must not change between its construction and the marking. MarkCells takes a paint's unmarked
 * stipples as seeds, and MarkOneCell floods outward from each through the first-in, first-out list
 * in TestCells. Marks in CellGrid are shared by all fills and keep a stipple from being numbered
 * twice.
 */
#include "painting/cell_marking.h"

#include <algorithm>

#include "stipple/stipple_render.h"

namespace tessaro {

void TestCells::reallocate(int columns, int rows) {
  slots_.clear();
  head_ = 0;
  // The extra column and row hold the neighbours of a seed on the last column or row, which
  // MarkOneCell lists without a range test.
  queued_.reallocate(columns + 1, rows + 1);
}

void TestCells::append(int x, int y) {
  slots_.push_back({x, y});
  queued_(x, y) = 1;
}

void TestCells::removeFirst() {
  // Moving head_ avoids shifting the list; the used slots are given up once it runs empty. The
  // list must not be empty here, which RemoveCell checks.
  const GridPoint point = slots_[head_++];
  queued_(point.Column, point.Row) = 0;
  if (head_ == slots_.size()) {
    slots_.clear();
    head_ = 0;
  }
}

void TestCells::clear() {
  // Points before head_ had their flags reset on removal, so only the waiting ones need it, not
  // the whole grid.
  for (std::size_t i = head_; i < slots_.size(); ++i) queued_(slots_[i].Column, slots_[i].Row) = 0;
  slots_.clear();
  head_ = 0;
}

StipplesByPaint::StipplesByPaint(const ProgramData& data) {
  int highestPaint = 0;
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      highestPaint = std::max<int>(highestPaint, data.StippleGrid(column, row).Paint);
    }
  }
  // Counting sort by paint; scanning in row-major order keeps each paint's stipples in that order.
  start_.assign(static_cast<std::size_t>(highestPaint) + 2, 0);
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const int paint = data.StippleGrid(column, row).Paint;
      // Counting one place higher makes start_[p] the first index of paint p after the summing.
      // Paints 2, 1, 2 give 0, 0, 1, 2 and then 0, 0, 1, 3, so paint 2 has indexes 1 and 2.
      if (paint >= 1) ++start_[static_cast<std::size_t>(paint) + 1];
    }
  }
  for (std::size_t p = 1; p < start_.size(); ++p) start_[p] += start_[p - 1];
  points_.resize(start_.back());
  // The write positions advance in a copy, because of() still needs the starts in start_.
  std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const int paint = data.StippleGrid(column, row).Paint;
      if (paint >= 1) points_[next[static_cast<std::size_t>(paint)]++] = {column, row};
    }
  }
}

std::span<const GridPoint> StipplesByPaint::of(int paint) const {
  if (paint < 1 || static_cast<std::size_t>(paint) + 1 >= start_.size()) return {};
  const auto p = static_cast<std::size_t>(paint);
  return std::span<const GridPoint>(points_).subspan(start_[p], start_[p + 1] - start_[p]);
}

CellMarking::CellMarking(const ProgramData& data) : stipples(data) {
  testCells.reallocate(data.GridColumns, data.GridRows);
}

bool NeighbourWithin(int x, int y, NeighbourStep step, int lastColumn, int lastRow) {
  const int nx = x + step.dx;
  const int ny = y + step.dy;
  // Only a coordinate that the step changes is tested, so a vertical step along the last column is
  // not refused for its column.
  if (step.dx < 0 && nx < 1) return false;
  if (step.dx > 0 && nx > lastColumn) return false;
  if (step.dy < 0 && ny < 1) return false;
  if (step.dy > 0 && ny > lastRow) return false;
  return true;
}

bool InRangeForExpansion(const ProgramData& data, int x, int y, NeighbourStep step) {
  // With 10 columns a step from column 8 to 9 passes and one from 9 to 10 does not.
  return NeighbourWithin(x, y, step, data.GridColumns - 1, data.GridRows - 1);
}

void MarkCells(ProgramData& data, CellMarking& marking, int paint, Progress& progress) {
  for (const GridPoint seed : marking.stipples.of(paint)) {
    CellMark& mark = data.CellGrid(seed.Column, seed.Row);
    if (mark.Marked) continue;
    // The seed is numbered and marked before the fill, so a loner has its area number too and the
    // fill cannot take the seed in again.
    mark.Cell = marking.CellCounter;
    data.StippleGrid(seed.Column, seed.Row).Cell = marking.CellCounter;
    mark.Marked = true;
    MarkOneCell(data, marking.testCells, seed.Column, seed.Row, paint, marking.CellCounter,
                progress);
    ++marking.CellCounter;
    progress.tick();
  }
}

void MarkOneCell(ProgramData& data, TestCells& testCells, int x, int y, int paint,
                 std::int32_t area, Progress& progress) {
  if (CheckLoner(data, x, y, paint)) {
    DrawColorStipple(data, x, y, kLonerMarker, progress);
    data.CellGrid(x, y).Loner = true;
    return;
  }
  testCells.clear();
  DrawColorStipple(data, x, y, kSeedMarker, progress);
  // The seed's own neighbours are listed without any range test, so the last column and row are
  // reached from a seed next to them.
  for (const NeighbourStep step : kNeighbours) testCells.append(x + step.dx, y + step.dy);
  // Each joining point gets marked and cannot join again, so the loop ends. A point of another
  // paint may be listed again after its removal, but is turned away each time.
  while (testCells.count() >= 1) {
    const auto [tx, ty] = testCells.first();
    // The range test comes first because a seed's neighbours may lie outside the grid, where the
    // paint must not be read.
    const bool joins = ty >= 0 && ty <= data.GridRows && tx >= 0 && tx <= data.GridColumns &&
                       data.StippleGrid(tx, ty).Paint == paint && !data.CellGrid(tx, ty).Marked;
    if (joins) {
      CellMark& mark = data.CellGrid(tx, ty);
      mark.Cell = area;
      mark.Marked = true;
      DrawColorStipple(data, tx, ty, kJoinMarker, progress);
      data.StippleGrid(tx, ty).Cell = area;
      for (const NeighbourStep step : kNeighbours) {
        if (InRangeForExpansion(data, tx, ty, step)) {
          AddToTestCells(data, testCells, tx + step.dx, ty + step.dy, progress);
        }
      }
    }
    // Removed only after its neighbours were added, so the list is never empty during
    // AddToTestCells and marked points are refused there.
    RemoveCell(testCells);
  }
}

void AddToTestCells(ProgramData& data, TestCells& testCells, int x, int y, Progress& progress) {
  // A marked point is refused only when the list is not empty: the described list makes that
  // test inside its scan of the listed points.
  if (testCells.count() > 0 && (testCells.holds(x, y) || data.CellGrid(x, y).Marked)) return;
  testCells.append(x, y);
  DrawColorStipple(data, x, y, kQueuedMarker, progress);
}

void RemoveCell(TestCells& testCells) {
  if (testCells.count() > 0) testCells.removeFirst();
}

bool CheckLoner(const ProgramData& data, int x, int y, int paint) {
  for (const NeighbourStep step : kNeighbours) {
    if (InRangeForExpansion(data, x, y, step) &&
        data.StippleGrid(x + step.dx, y + step.dy).Paint == paint) {
      return false;
    }
  }
  return true;
}

BiggestCellOrder::BiggestCellOrder(const std::vector<CellRecord>& cellList) {
  // Counting sort by Count, largest first; equal counts keep ascending area numbers.
  std::int32_t largest = 0;
  for (std::size_t i = 1; i < cellList.size(); ++i) largest = std::max(largest, cellList[i].Count);
  std::vector<std::size_t> start(static_cast<std::size_t>(largest) + 2, 0);
  for (std::size_t i = 1; i < cellList.size(); ++i) {
    // Sorting by largest - Count puts big areas first: counts 4, 7, 4 for areas 1 to 3 give keys
    // 3, 0, 3 and the order 2, 1, 3. Areas without stipples are left out.
    if (cellList[i].Count > 0) ++start[static_cast<std::size_t>(largest - cellList[i].Count) + 1];
  }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  areas_.resize(start.back());
  for (std::size_t i = 1; i < cellList.size(); ++i) {
    if (cellList[i].Count > 0) {
      areas_[start[static_cast<std::size_t>(largest - cellList[i].Count)]++] =
          static_cast<std::int32_t>(i);
    }
  }
}

std::int32_t GetBiggestCell(std::vector<CellRecord>& CellList, BiggestCellOrder& order) {
  const auto painted = [&](std::int32_t area) {
    return CellList[static_cast<std::size_t>(area)].Painted;
  };
  while (order.next_ < order.areas_.size() && painted(order.areas_[order.next_])) ++order.next_;
  // Area 0 means none is left. Its record is marked painted as well, so CellList needs an element
  // 0 even then.
  const std::int32_t best = order.next_ < order.areas_.size() ? order.areas_[order.next_] : 0;
  CellList[static_cast<std::size_t>(best)].Painted = true;
  return best;
}

}  // namespace tessaro
