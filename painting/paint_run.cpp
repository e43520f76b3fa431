/*
 * Runs the painting stages in a fixed order over the shared ProgramData. Flood marking gives
 * stipples their area numbers, which then index CellList, and the list's counts decide the
 * painting order. The canvas is erased between listing and painting, which removes the markers and
 * leaves the black that corner cleaning later looks for. Later stages draw over earlier ones, so
 * changing their order changes the picture.
 */
#include "painting/paint_run.h"

#include <string>

#include "painting/cell_marking.h"
#include "painting/cell_painting.h"
#include "painting/smart_clean.h"
#include "stipple/stipple_render.h"

namespace tessaro {

namespace {

// The counter is reset once, not per paint, so area numbers are unique across paints and end one
// below the final counter.
void FindPaintableAreas(ProgramData& data, CellMarking& marking, Progress& progress) {
  progress.caption("Finding Paintable Areas");
  marking.CellCounter = 1;
  for (int paint = 1; paint <= data.PaintColors.count(); ++paint) {
    MarkCells(data, marking, paint, progress);
    progress.tick();
  }
}

// Builds CellList in one row-major pass, so that each area's members come in row-major order,
// and shows every member as a round dot until the canvas is erased (when a window shows it).
void SetUpAreaList(ProgramData& data, std::int32_t cellCounter, Progress& progress) {
  // A final counter of 6 means areas 1 to 5, so CellList gets six slots and slot 0 belongs to no
  // area.
  data.CellTotal = cellCounter - 1;
  data.CellList.assign(static_cast<std::size_t>(data.CellTotal) + 1, CellRecord{});
  progress.caption("Setting Up to Paint");
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const StippleCell& stipple = data.StippleGrid(column, row);
      if (stipple.Cell < 1 || stipple.Cell > data.CellTotal) continue;
      CellRecord& cell = data.CellList[static_cast<std::size_t>(stipple.Cell)];
      ++cell.Count;
      cell.Paint = stipple.Paint;
      cell.Members.push_back({column, row});
      if (progress.showsCanvas()) {
        DrawOneStipple(data, stipple.X, stipple.Y, stipple.Paint, false, true, progress);
      }
    }
    progress.tick();
  }
}

void RedrawAllLoners(ProgramData& data, const StipplesByPaint& stipples, bool round,
                     Progress& progress) {
  for (int paint = 1; paint <= data.PaintColors.count(); ++paint) {
    RedrawLoners(data, stipples, paint, round, progress);
  }
  progress.tick();
}

void PaintAreasLargestFirst(ProgramData& data, Progress& progress) {
  // The order is derived from the counts, so CellList must be complete here. Counts of 3, 7 and 1
  // for areas 1 to 3 are handed out as 2, 1, 3.
  BiggestCellOrder order(data.CellList);
  for (std::int32_t area = GetBiggestCell(data.CellList, order); area != 0;
       area = GetBiggestCell(data.CellList, order)) {
    const int paint = data.CellList[static_cast<std::size_t>(area)].Paint;
    const PaintRecord& record = data.PaintColors[paint];
    progress.caption("Painting with " + record.Mfg + " " + record.ColorName + " [" +
                     std::to_string(paint) + "]");
    PaintOneCell(data, area, progress);
  }
}

void CleanUp(ProgramData& data, Progress& progress) {
  progress.caption("Cleaning Up, Please Wait...");
  switch (data.StippleSize) {
    case 4: SmartClean4(data); break;
    case 6: SmartClean6(data); break;
    case 8: SmartClean8(data); break;
    default: break;
  }
  progress.tick();
  // Runs after the corner fill because pixels filled there in a stipple's own colour count towards
  // its threshold.
  FixSmallSpots(data, progress);
  progress.tick();
}

}  // namespace

void PaintStipplePicture(ProgramData& data, Progress& progress) {
  CellMarking marking(data);
  FindPaintableAreas(data, marking, progress);
  SetUpAreaList(data, marking.CellCounter, progress);
  EraseToColor(data, kBlack);
  RedrawAllLoners(data, marking.stipples, false, progress);
  PaintAreasLargestFirst(data, progress);
  // The smears just painted may have covered parts of the loners, so they are drawn again on top.
  RedrawAllLoners(data, marking.stipples, true, progress);
  CleanUp(data, progress);
  progress.caption("Tessaro -" + data.PhotoName);
}

}  // namespace tessaro
