#pragma once

// A literal, slow paint run for differential tests: the flood's work list is a packed array with
// a linear duplicate scan, shifted on every removal; the biggest area is searched afresh each
// time; every pass runs over the whole grid; smears draw their dots one by one. The fast code in
// painting/ must give exactly the same grids, area list, canvas and PixelPaintMap.

#include <string>
#include <vector>

#include "painting/cell_painting.h"
#include "painting/smart_clean.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "stipple/stipple_render.h"

namespace tessaro::reference {

struct Marking {
  std::int32_t CellCounter = 1;
  std::vector<GridPoint> TestCells = std::vector<GridPoint>(1);  // used from slot 1
  int count = 0;
};

// The eight neighbours of (x, y), upper left first, clockwise.
inline std::vector<GridPoint> Neighbours(int x, int y) {
  return {{x - 1, y - 1}, {x, y - 1}, {x + 1, y - 1}, {x + 1, y},
          {x + 1, y + 1}, {x, y + 1}, {x - 1, y + 1}, {x - 1, y}};
}

// Each coordinate that differs from the stipple's own must lie within 1..lastColumn, 1..lastRow.
inline bool Within(int x, int y, GridPoint n, int lastColumn, int lastRow) {
  if (n.Column == x - 1 && !(n.Column >= 1)) return false;
  if (n.Column == x + 1 && !(n.Column <= lastColumn)) return false;
  if (n.Row == y - 1 && !(n.Row >= 1)) return false;
  if (n.Row == y + 1 && !(n.Row <= lastRow)) return false;
  return true;
}

inline bool InRange(const ProgramData& data, int x, int y, GridPoint n) {
  return Within(x, y, n, data.GridColumns - 1, data.GridRows - 1);
}

inline bool CheckLoner(const ProgramData& data, int x, int y, int paint) {
  for (GridPoint n : Neighbours(x, y)) {
    if (InRange(data, x, y, n) && data.StippleGrid(n.Column, n.Row).Paint == paint) return false;
  }
  return true;
}

inline void AddToTestCells(ProgramData& data, Marking& marking, int x, int y, Progress& progress) {
  progress.tick();
  for (int i = 1; i <= marking.count; ++i) {
    if (marking.TestCells[i] == GridPoint{x, y}) return;
    if (data.CellGrid(x, y).Marked) return;
  }
  marking.count += 1;
  marking.TestCells.resize(static_cast<std::size_t>(marking.count) + 1);
  marking.TestCells[marking.count] = {x, y};
  DrawColorStipple(data, x, y, RGB(64, 0, 0), progress);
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
                        std::int32_t area, Progress& progress) {
  if (reference::CheckLoner(data, x, y, paint)) {
    DrawColorStipple(data, x, y, RGB(0, 0, 255), progress);
    data.CellGrid(x, y).Loner = true;
    return;
  }
  marking.TestCells.assign(9, GridPoint{});
  DrawColorStipple(data, x, y, RGB(255, 0, 0), progress);
  const std::vector<GridPoint> first = Neighbours(x, y);
  for (int i = 1; i <= 8; ++i) marking.TestCells[i] = first[i - 1];
  marking.count = 8;
  while (marking.count >= 1) {
    const GridPoint t = marking.TestCells[1];
    if (0 <= t.Row && t.Row <= data.GridRows && 0 <= t.Column && t.Column <= data.GridColumns &&
        data.StippleGrid(t.Column, t.Row).Paint == paint &&
        !data.CellGrid(t.Column, t.Row).Marked) {
      data.CellGrid(t.Column, t.Row).Cell = area;
      data.CellGrid(t.Column, t.Row).Marked = true;
      DrawColorStipple(data, t.Column, t.Row, RGB(128, 0, 0), progress);
      data.StippleGrid(t.Column, t.Row).Cell = area;
      for (GridPoint n : Neighbours(t.Column, t.Row)) {
        if (InRange(data, t.Column, t.Row, n)) {
          reference::AddToTestCells(data, marking, n.Column, n.Row, progress);
        }
      }
    }
    reference::RemoveCell(marking);
    progress.tick();
  }
}

inline void MarkCells(ProgramData& data, Marking& marking, int paint, Progress& progress) {
  for (int y = 1; y <= data.GridRows; ++y) {
    for (int x = 1; x <= data.GridColumns; ++x) {
      if (data.StippleGrid(x, y).Paint != paint || data.CellGrid(x, y).Marked) continue;
      data.CellGrid(x, y).Cell = marking.CellCounter;
      data.StippleGrid(x, y).Cell = marking.CellCounter;
      data.CellGrid(x, y).Marked = true;
      reference::MarkOneCell(data, marking, x, y, paint, marking.CellCounter, progress);
      marking.CellCounter += 1;
    }
  }
}

inline std::int32_t GetBiggestCell(ProgramData& data) {
  std::int32_t best = 0;
  std::int32_t largest = 0;
  for (std::int32_t i = 1; i <= data.CellTotal; ++i) {
    if (data.CellList[i].Count > largest && !data.CellList[i].Painted) {
      best = i;
      largest = data.CellList[i].Count;
    }
  }
  data.CellList[best].Painted = true;
  return best;
}

inline void MoveSpot(ProgramData& data, int direction, int x, int y, int paint,
                     Progress& progress) {
  static const int steps[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                  {1, 1}, {0, 1},   {-1, 1}, {-1, 0}};
  const ColorValue color = data.PaintColors[paint].color();
  int cx = data.StippleGrid(x, y).X;
  int cy = data.StippleGrid(x, y).Y;
  for (int i = 0; i < data.StippleSize; ++i) {
    CaptureStipple(data, cx, cy, paint, color, true, true, progress);
    cx += steps[direction][0];
    cy += steps[direction][1];
  }
}

inline void PaintOneCell(ProgramData& data, std::int32_t area, Progress& progress) {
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
      if (!Within(member.Column, member.Row, n, data.GridColumns, data.GridRows - 1)) continue;
      if (data.CellGrid(n.Column, n.Row).Marked &&
          data.StippleGrid(n.Column, n.Row).Paint == cell.Paint) {
        reference::MoveSpot(data, d, member.Column, member.Row, cell.Paint, progress);
      }
    }
  }
}

inline void RedrawLoners(ProgramData& data, int paint, bool round, Progress& progress) {
  for (int y = 1; y <= data.GridRows; ++y) {
    for (int x = 1; x <= data.GridColumns; ++x) {
      const StippleCell& stipple = data.StippleGrid(x, y);
      if (stipple.Paint != paint) continue;
      if (reference::CheckLoner(data, x, y, paint)) {
        data.CellGrid(x, y).Loner = true;
        DrawOneStipple(data, stipple.X, stipple.Y, paint, true, round, progress);
      } else if (data.CellGrid(x, y).Loner) {
        data.CellGrid(x, y).Loner = false;
      }
    }
  }
}

inline void FindAreas(ProgramData& data, Marking& marking, Progress& progress) {
  marking.CellCounter = 1;
  for (int p = 1; p <= data.PaintColors.count(); ++p)
    reference::MarkCells(data, marking, p, progress);
}

inline void PaintStipplePicture(ProgramData& data, Progress& progress) {
  progress.caption("Finding Paintable Areas");
  Marking marking;
  reference::FindAreas(data, marking, progress);

  data.CellTotal = marking.CellCounter - 1;
  data.CellList.assign(static_cast<std::size_t>(data.CellTotal) + 1, CellRecord{});
  progress.caption("Setting Up to Paint");
  for (std::int32_t n = 1; n <= data.CellTotal; ++n) {
    for (int y = 1; y <= data.GridRows; ++y) {
      for (int x = 1; x <= data.GridColumns; ++x) {
        const StippleCell& stipple = data.StippleGrid(x, y);
        if (stipple.Cell != n) continue;
        data.CellList[n].Count += 1;
        data.CellList[n].Paint = stipple.Paint;
        data.CellList[n].Members.push_back({x, y});
        DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, false, true, progress);
      }
    }
  }

  EraseToColor(data, kBlack);
  for (int p = 1; p <= data.PaintColors.count(); ++p)
    reference::RedrawLoners(data, p, false, progress);

  for (std::int32_t n = reference::GetBiggestCell(data); n != 0;
       n = reference::GetBiggestCell(data)) {
    const int p = data.CellList[n].Paint;
    progress.caption("Painting with " + data.PaintColors[p].Mfg + " " +
                     data.PaintColors[p].ColorName + " [" + std::to_string(p) + "]");
    reference::PaintOneCell(data, n, progress);
  }

  for (int p = 1; p <= data.PaintColors.count(); ++p)
    reference::RedrawLoners(data, p, true, progress);

  progress.caption("Cleaning Up, Please Wait...");
  if (data.StippleSize == 4) SmartClean4(data);
  if (data.StippleSize == 6) SmartClean6(data);
  if (data.StippleSize == 8) SmartClean8(data);
  FixSmallSpots(data, progress);
  progress.caption("Tessaro -" + data.PhotoName);
}

}  // namespace tessaro::reference
