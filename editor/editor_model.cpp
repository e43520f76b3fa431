/*
 * Keeps working copies of the stipple grid and palette, maps view pixels to grid cells and back,
 * and turns a press, moves and a release into one repainted stipple. The pick stores a paint and
 * its colour in the program data, dragging checks both before it shows the ghost, and the drop
 * writes the paint and returns the old and new values, which an undo step can replay. Edits stay
 * in the copies until accept writes them back.
 */
#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

namespace {

bool Draggable(ColorValue color) { return color != kBlack && color != kWhite; }

}  // namespace

EditorModel::EditorModel(ProgramData& data) : data_(data) {
  EditorPaintGrid.reallocate(GridColumns(), GridRows());
  for (int row = 1; row <= GridRows(); ++row) {
    for (int column = 1; column <= GridColumns(); ++column) {
      EditorPaintGrid(column, row) = data_.StippleGrid(column, row);
    }
  }
  StipplePaints = data_.PaintColors;
  // accept copies back only paints with a non-zero Tally, so zeroing them here leaves the
  // program's palette as it is unless a reload brings in other tallies.
  for (int k = 1; k <= StipplePaints.count(); ++k) StipplePaints[k].Tally = 0;
  SetupScrollBars();
}

void EditorModel::SetupScrollBars() {
  // Rounded to the nearest whole number, halves to even: 120 columns at zoom 7 give 16.14, so
  // 17 columns are drawn.
  ColumnSpan = static_cast<int>(std::nearbyint(static_cast<float>(GridColumns()) / ZoomFactor - 1));
  RowSpan = static_cast<int>(std::nearbyint(static_cast<float>(GridRows()) / ZoomFactor - 1));
  // The span counts the columns after the first: 120 columns at zoom 7 give span 16 and limit 104,
  // so the last view shows 104 to 120.
  MaxFirstColumn = GridColumns() - ColumnSpan;
  MaxFirstRow = GridRows() - RowSpan;
  // Zooming out lowers the limit: at zoom 6 it is 101, so a view starting at 104 moves back to
  // 101.
  if (FirstColumn > MaxFirstColumn) FirstColumn = MaxFirstColumn;
  if (FirstRow > MaxFirstRow) FirstRow = MaxFirstRow;
}

bool EditorModel::zoomIn() {
  if (!canZoomIn()) return false;
  ZoomFactor += 1.0f;
  SetupScrollBars();
  return true;
}

bool EditorModel::zoomOut() {
  if (!canZoomOut()) return false;
  ZoomFactor -= 1.0f;
  SetupScrollBars();
  return true;
}

void EditorModel::scrollTo(int firstColumn, int firstRow) {
  FirstColumn = std::clamp(firstColumn, 1, std::max(MaxFirstColumn, 1));
  FirstRow = std::clamp(firstRow, 1, std::max(MaxFirstRow, 1));
}

GridCell EditorModel::cellAt(int x, int y) const {
  const double size = StippleSize();
  // floor, unlike a plain cast, puts x = -1 in the column before FirstColumn. With stipple size 10
  // and zoom 2, x = 45 gives 2.25, two columns after FirstColumn.
  const int column =
      static_cast<int>(std::floor(x / size / static_cast<double>(ZoomFactor))) + FirstColumn;
  const int row =
      static_cast<int>(std::floor(y / size / static_cast<double>(ZoomFactor))) + FirstRow;
  const bool onGrid = column >= 0 && column <= GridColumns() && row >= 0 && row <= GridRows();
  return {column, row, onGrid};
}

PixelRect EditorModel::cellBox(int column, int row) const {
  const int box = StippleSize() * zoom();
  const int left = (column - FirstColumn) * box;
  const int top = (row - FirstRow) * box;
  return {left, top, left + box, top + box};
}

EditorModel::Pick EditorModel::pick(int x, int y) {
  const GridCell cell = cellAt(x, y);
  if (!cell.onGrid) return Pick::OffGrid;
  const int paint = EditorPaintGrid(cell.column, cell.row).Paint;
  // Stored even for black, white or an unknown paint, because the selected-paint marker compares
  // against it. A press off the grid keeps the earlier pick.
  data_.SelectedPaint = paint;
  data_.SelectedColor =
      paint >= 0 && paint <= StipplePaintCount() ? StipplePaints[paint].color() : kBlack;
  return Draggable(data_.SelectedColor) ? Pick::SwatchChanged : Pick::Picked;
}

bool EditorModel::drag(int x, int y, bool leftOnly) {
  if (!leftOnly) return false;
  // A pick kept from an earlier opening may name a paint beyond this palette; dropping it would
  // leave the grid with a paint that does not exist.
  const bool inPalette = data_.SelectedPaint >= 1 && data_.SelectedPaint <= StipplePaintCount();
  // The pick is tested only when a drag starts; once the ghost is shown, each left-button move
  // just shifts it.
  if (!ghostShown_ && !(Draggable(data_.SelectedColor) && inPalette)) return false;
  ghostShown_ = true;
  ghostX_ = x;
  ghostY_ = y;
  return true;
}

std::optional<PaintChange> EditorModel::drop(int x, int y) {
  if (!ghostShown_) return std::nullopt;
  ghostShown_ = false;
  const GridCell cell = cellAt(x, y);
  if (!cell.onGrid) return std::nullopt;
  StippleCell& stipple = EditorPaintGrid(cell.column, cell.row);
  const PaintChange change{cell.column, cell.row, stipple.Paint,
                           static_cast<std::int16_t>(data_.SelectedPaint)};
  stipple.Paint = change.newPaint;
  // Black cannot be dragged, so the next drag needs a new pick, while SelectedPaint stays for the
  // marker.
  data_.SelectedColor = kBlack;
  return change;
}

PixelRect EditorModel::ghostBox() const {
  const int z = zoom();
  const int left = ghostX_ - data_.HalfStippleSize * z;
  const int top = ghostY_ - data_.HalfStippleSize * z;
  return {left, top, left + StippleSize() * z, top + StippleSize() * z};
}

void EditorModel::accept() const {
  for (int row = 1; row <= GridRows(); ++row) {
    for (int column = 1; column <= GridColumns(); ++column) {
      if (data_.CellGrid.contains(column, row)) data_.CellGrid(column, row).Marked = false;
      data_.StippleGrid(column, row) = EditorPaintGrid(column, row);
    }
  }
  // A reloaded palette may be shorter than the program's: with 12 against 20 paints, 13 to 20 stay
  // untouched.
  const int last = std::min(StipplePaintCount(), data_.PaintColors.count());
  for (int k = 1; k <= last; ++k) {
    if (StipplePaints[k].Tally != 0) data_.PaintColors[k] = StipplePaints[k];
  }
}

bool EditorModel::reload(const StipplePicture& picture) {
  if (picture.paints.count() > ReloadablePaintCount() || picture.columns != GridColumns() ||
      picture.rows != GridRows()) {
    return false;
  }
  // The file's count holds: a later save writes the palette as it was reloaded.
  StipplePaints = picture.paints;
  EditorPaintGrid = picture.grid;
  // Goes straight into the program data, without waiting for accept.
  data_.MaxFinalColors = picture.maxFinalColors;
  return true;
}

}  // namespace tessaro
