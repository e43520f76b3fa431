/*
 * Numbers connected stipples of one paint as areas, then paints those areas from the largest down
 * and tidies the pixels left over. Control starts in PaintStipplePicture: FindAreas floods the
 * grid through Marking's work list, the area list is built from the numbers, and painting, the
 * loner passes and the clean-up work on that shared ProgramData. Many calls are written with
 * reference::, because argument-dependent lookup on ProgramData would also find tessaro functions
 * of the same name, such as ColorPset.
 */
#pragma once

// A literal, slow paint run for differential tests: the flood's work list is a packed array with
// a linear duplicate scan, shifted on every removal; the biggest area is searched afresh each
// time; every pass runs over the whole grid; smears draw their dots one by one; the clean-up
// fills the documented corner pixels and redraws spots below the documented thresholds. The fast
// code in painting/ must give exactly the same grids, area list, canvas and PixelPaintMap.

#include <array>
#include <string>
#include <vector>

#include "program/program_data.h"
#include "program/progress.h"
#include "stipple/reference_render.h"
#include "support/documented_values.h"

namespace tessaro::reference {

// CellCounter is the number the next area gets, so after the last paint it is one above the number
// of areas. The count, not the vector's size, says how many entries are waiting.
struct Marking {
  std::int32_t CellCounter = 1;
  std::vector<GridPoint> TestCells = std::vector<GridPoint>(1);  // used from slot 1
  int count = 0;
};

// The eight neighbours of (x, y) in the documented order.
inline std::vector<GridPoint> Neighbours(int x, int y) {
  // The order matters to PaintOneCell, which uses position d - 1 here as direction d of MoveSpot.
  std::vector<GridPoint> neighbours;
  for (const documented::Step step : documented::kDirections) {
    neighbours.push_back({x + step.dx, y + step.dy});
  }
  return neighbours;
}

// Each coordinate that differs from the stipple's own must lie within 1..lastColumn, 1..lastRow.
inline bool Within(int x, int y, GridPoint n, int lastColumn, int lastRow) {
  if (n.Column == x - 1 && !(n.Column >= 1)) return false;
  if (n.Column == x + 1 && !(n.Column <= lastColumn)) return false;
  if (n.Row == y - 1 && !(n.Row >= 1)) return false;
  if (n.Row == y + 1 && !(n.Row <= lastRow)) return false;
  return true;
}

// Passing one less than the grid's size keeps a step from entering the last column or row, but not
// a step along it. With four columns and three rows, (3, 1) does not see (4, 1), while (4, 1) sees
// both (3, 1) and (4, 2).
inline bool InRange(const ProgramData& data, int x, int y, GridPoint n) {
  return Within(x, y, n, data.GridColumns - 1, data.GridRows - 1);
}

inline bool CheckLoner(const ProgramData& data, int x, int y, int paint) {
  for (GridPoint n : Neighbours(x, y)) {
    if (InRange(data, x, y, n) && data.StippleGrid(n.Column, n.Row).Paint == paint) return false;
  }
  return true;
}

// The Marked test sits inside the loop, so it needs a list that is not empty. MarkOneCell ensures
// that by removing slot 1 after it has added the neighbours. Paint is not tested here, so stipples
// of other paints are queued too and dropped when their turn comes.
inline void AddToTestCells(ProgramData& data, Marking& marking, int x, int y) {
  for (int i = 1; i <= marking.count; ++i) {
    if (marking.TestCells[i] == GridPoint{x, y}) return;
    if (data.CellGrid(x, y).Marked) return;
  }
  marking.count += 1;
  marking.TestCells.resize(static_cast<std::size_t>(marking.count) + 1);
  marking.TestCells[marking.count] = {x, y};
  reference::DrawColorStipple(data, x, y, RGB(64, 0, 0));
}

inline void RemoveCell(Marking& marking) {
  if (marking.count < 2) {
    marking.count = 0;
    return;
  }
  for (int i = 1; i <= marking.count - 1; ++i) marking.TestCells[i] = marking.TestCells[i + 1];
  marking.count -= 1;
  marking.TestCells.resize(static_cast<std::size_t>(marking.count) + 1);
}

inline void MarkOneCell(ProgramData& data, Marking& marking, int x, int y, int paint,
                        std::int32_t area) {
  if (reference::CheckLoner(data, x, y, paint)) {
    reference::DrawColorStipple(data, x, y, RGB(0, 0, 255));
    data.CellGrid(x, y).Loner = true;
    return;
  }
  marking.TestCells.assign(9, GridPoint{});
  reference::DrawColorStipple(data, x, y, RGB(255, 0, 0));
  const std::vector<GridPoint> first = Neighbours(x, y);
  for (int i = 1; i <= 8; ++i) marking.TestCells[i] = first[i - 1];
  marking.count = 8;
  while (marking.count >= 1) {
    // A copy, because AddToTestCells may reallocate the vector while the neighbours are added.
    const GridPoint t = marking.TestCells[1];
    // The start's eight neighbours were queued without a range check, so the bounds must come
    // before the grid reads. Entry 0 passes and has to exist in the grids. The last column passes
    // too, so a start at (3, 1) of four columns can take (4, 1), which a flood from (1, 1) cannot.
    if (0 <= t.Row && t.Row <= data.GridRows && 0 <= t.Column && t.Column <= data.GridColumns &&
        data.StippleGrid(t.Column, t.Row).Paint == paint &&
        !data.CellGrid(t.Column, t.Row).Marked) {
      data.CellGrid(t.Column, t.Row).Cell = area;
      data.CellGrid(t.Column, t.Row).Marked = true;
      reference::DrawColorStipple(data, t.Column, t.Row, RGB(128, 0, 0));
      data.StippleGrid(t.Column, t.Row).Cell = area;
      for (GridPoint n : Neighbours(t.Column, t.Row)) {
        if (InRange(data, t.Column, t.Row, n)) {
          reference::AddToTestCells(data, marking, n.Column, n.Row);
        }
      }
    }
    reference::RemoveCell(marking);
  }
}

inline void MarkCells(ProgramData& data, Marking& marking, int paint) {
  for (int y = 1; y <= data.GridRows; ++y) {
    for (int x = 1; x <= data.GridColumns; ++x) {
      // No step here clears Marked, so the grids must arrive unmarked or stipples would be left
      // out.
      if (data.StippleGrid(x, y).Paint != paint || data.CellGrid(x, y).Marked) continue;
      data.CellGrid(x, y).Cell = marking.CellCounter;
      data.StippleGrid(x, y).Cell = marking.CellCounter;
      data.CellGrid(x, y).Marked = true;
      reference::MarkOneCell(data, marking, x, y, paint, marking.CellCounter);
      marking.CellCounter += 1;
    }
  }
}

inline std::int32_t GetBiggestCell(ProgramData& data) {
  std::int32_t best = 0;
  std::int32_t largest = 0;
  for (std::int32_t i = 1; i <= data.CellTotal; ++i) {
    // The strict comparison leaves ties to the lower number: counts 2, 4, 2, 3, 1 are painted in
    // the area order 2, 4, 1, 3, 5.
    if (data.CellList[i].Count > largest && !data.CellList[i].Painted) {
      best = i;
      largest = data.CellList[i].Count;
    }
  }
  // With nothing left, best is 0 and this marks the unused slot 0, so CellList needs that slot
  // even when there are no areas.
  data.CellList[best].Painted = true;
  return best;
}

inline void MoveSpot(ProgramData& data, int direction, int x, int y, int paint) {
  const documented::Step step = documented::kDirections[static_cast<std::size_t>(direction - 1)];
  const ColorValue color = ColorOf(data.PaintColors[paint]);
  int cx = data.StippleGrid(x, y).X;
  int cy = data.StippleGrid(x, y).Y;
  for (int i = 0; i < data.StippleSize; ++i) {
    reference::CaptureStipple(data, cx, cy, paint, color, true, true);
    cx += step.dx;
    cy += step.dy;
  }
}

inline void PaintOneCell(ProgramData& data, std::int32_t area) {
  const CellRecord& cell = data.CellList[area];
  for (int k = 1; k <= cell.Count; ++k) {
    const GridPoint member = cell.Members[k - 1];
    if (cell.Count == 1) {
      data.CellGrid(member.Column, member.Row).Loner = true;
      return;
    }
    const std::vector<GridPoint> neighbours = Neighbours(member.Column, member.Row);
    for (int d = 1; d <= 8; ++d) {
      const GridPoint n = neighbours[d - 1];
      // Unlike InRange, this lets a smear enter the last column, though not the last row.
      if (!Within(member.Column, member.Row, n, data.GridColumns, data.GridRows - 1)) continue;
      // Area numbers are not compared, so a smear also joins neighbouring areas of the same paint
      // that the flood kept apart, such as those of (3, 1) and (4, 1) in a four-column grid.
      if (data.CellGrid(n.Column, n.Row).Marked &&
          data.StippleGrid(n.Column, n.Row).Paint == cell.Paint) {
        reference::MoveSpot(data, d, member.Column, member.Row, cell.Paint);
      }
    }
  }
}

inline void RedrawLoners(ProgramData& data, int paint, bool round) {
  for (int y = 1; y <= data.GridRows; ++y) {
    for (int x = 1; x <= data.GridColumns; ++x) {
      const StippleCell& stipple = data.StippleGrid(x, y);
      if (stipple.Paint != paint) continue;
      if (reference::CheckLoner(data, x, y, paint)) {
        data.CellGrid(x, y).Loner = true;
        reference::DrawOneStipple(data, stipple.X, stipple.Y, paint, true, round);
      } else if (data.CellGrid(x, y).Loner) {
        // Takes back the flag PaintOneCell set for a one-stipple area that does have a neighbour
        // of its paint, as can happen in the last corner of the grid.
        data.CellGrid(x, y).Loner = false;
      }
    }
  }
}

inline void FindAreas(ProgramData& data, Marking& marking) {
  marking.CellCounter = 1;
  for (int p = 1; p <= data.PaintColors.count(); ++p) reference::MarkCells(data, marking, p);
}

// Fills a black pixel with the colour and records the paint there.
inline void ColorPset(ProgramData& data, int x, int y, ColorValue color, int paint) {
  // Black on the canvas stands for unpainted, whatever PixelPaintMap says, so pixels of a black
  // paint can be taken over here.
  if (data.WorkFrame.pixel(x, y) != 0) return;
  data.WorkFrame.setPixel(x, y, color);
  data.PixelPaintMap(x, y) = static_cast<std::int16_t>(paint);
}

// SmartClean4, SmartClean6 or SmartClean8: the corners of every stipple take the paint their two
// edge neighbours share, else the stipple's own; at size 8 the own sets take the own paint.
inline void SmartClean(ProgramData& data) {
  const std::array<documented::CornerPixels, 4> corners =
      documented::SmartCleanCorners(data.StippleSize);
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      const int own = stipple.Paint;
      // A missing side neighbour counts as the own paint, a missing upper or lower one as 0, and
      // the last column and row count as missing. For paint 2 in the middle of 111/121/111, left
      // and above are 1, right is 2 and below is 0: the upper-left corner takes 1 and the other
      // three take 2.
      const int left = gx - 1 >= 1 ? data.StippleGrid(gx - 1, gy).Paint : own;
      const int right = gx + 1 <= data.GridColumns - 1 ? data.StippleGrid(gx + 1, gy).Paint : own;
      const int above = gy - 1 >= 1 ? data.StippleGrid(gx, gy - 1).Paint : 0;
      const int below = gy + 1 <= data.GridRows - 1 ? data.StippleGrid(gx, gy + 1).Paint : 0;
      const int pairs[4][2] = {{left, above}, {right, above}, {left, below}, {right, below}};
      for (int corner = 0; corner < 4; ++corner) {
        const int q = pairs[corner][0] == pairs[corner][1] ? pairs[corner][0] : own;
        for (const documented::Step pixel : corners[static_cast<std::size_t>(corner)].shared) {
          reference::ColorPset(data, stipple.X + pixel.dx, stipple.Y + pixel.dy,
                               ColorOf(data.PaintColors[q]), q);
        }
        for (const documented::Step pixel : corners[static_cast<std::size_t>(corner)].own) {
          reference::ColorPset(data, stipple.X + pixel.dx, stipple.Y + pixel.dy,
                               ColorOf(data.PaintColors[own]), own);
        }
      }
    }
  }
}

inline void FixSmallSpots(ProgramData& data) {
  const int size = data.StippleSize;
  if (size != 4 && size != 6 && size != 8) return;
  const int threshold = documented::LevelOfSize(size).smallSpotThreshold;
  // The scan needs a canvas of whole stipples: width 24 at size 6 gives px 1, 7, 13 and 19 for
  // columns 1 to 4.
  for (int py = 1, gy = 1; py <= data.WorkHeight; py += size, ++gy) {
    for (int px = 1, gx = 1; px <= data.WorkWidth; px += size, ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      const ColorValue target = ColorOf(data.PaintColors[stipple.Paint]);
      int count = 0;
      for (int j = 0; j <= size - 1; ++j) {
        for (int i = 0; i <= size - 1; ++i) count += data.WorkFrame.pixel(px + i, py + j) == target;
      }
      if (count < threshold)
        reference::DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, true, true);
    }
  }
}

inline void PaintStipplePicture(ProgramData& data, Progress& progress) {
  progress.caption(documented::kFindingAreas);
  Marking marking;
  reference::FindAreas(data, marking);

  data.CellTotal = marking.CellCounter - 1;
  data.CellList.assign(static_cast<std::size_t>(data.CellTotal) + 1, CellRecord{});
  progress.caption(documented::kSettingUpToPaint);
  for (std::int32_t n = 1; n <= data.CellTotal; ++n) {
    for (int y = 1; y <= data.GridRows; ++y) {
      for (int x = 1; x <= data.GridColumns; ++x) {
        const StippleCell& stipple = data.StippleGrid(x, y);
        if (stipple.Cell != n) continue;
        data.CellList[n].Count += 1;
        data.CellList[n].Paint = stipple.Paint;
        data.CellList[n].Members.push_back({x, y});
        reference::DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, false, true);
      }
    }
  }

  // Clears the marks drawn while flooding and listing. It has to come before the painting, since
  // the clean-up fills just the pixels that are still black.
  reference::EraseToColor(data, kBlack);
  for (int p = 1; p <= data.PaintColors.count(); ++p) reference::RedrawLoners(data, p, false);

  for (std::int32_t n = reference::GetBiggestCell(data); n != 0;
       n = reference::GetBiggestCell(data)) {
    const int p = data.CellList[n].Paint;
    progress.caption("Painting with " + data.PaintColors[p].Mfg + " " +
                     data.PaintColors[p].ColorName + " [" + std::to_string(p) + "]");
    reference::PaintOneCell(data, n);
  }

  // Loners are drawn a second time, because smears of neighbouring areas may have covered them.
  // This pass also settles the flags PaintOneCell has set.
  for (int p = 1; p <= data.PaintColors.count(); ++p) reference::RedrawLoners(data, p, true);

  progress.caption(documented::kCleaningUp);
  reference::SmartClean(data);
  reference::FixSmallSpots(data);
  progress.caption(std::string(documented::kIdleCaptionStart) + data.PhotoName);
}

}  // namespace tessaro::reference
