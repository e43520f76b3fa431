#pragma once

#include <cstdint>
#include <optional>

#include "program/grid.h"
#include "program/paint_record.h"
#include "program/program_data.h"
#include "stipple/stipple_file.h"

namespace tessaro {

// Which stipples the zoomed view draws on a white square.
enum class Marker { None, Loners, SelectedPaint };

// A pixel rectangle left <= x < right, top <= y < bottom.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

// A grid position under the mouse; on the grid when 0 <= column <= GridColumns and
// 0 <= row <= GridRows (row 0 and column 0 exist but are never drawn nor written back).
struct GridCell {
  int column = 0;
  int row = 0;
  bool onGrid = false;
};

// One stipple repainted by an edit.
struct PaintChange {
  int column = 0;
  int row = 0;
  std::int16_t oldPaint = 0;
  std::int16_t newPaint = 0;
};

// The touch-up editor's state: working copies of the stipple grid and palette, the zoom and
// scroll position of the view, the marker and symbol choice, and the mouse's pick, drag and drop.
// Only accept() writes anything back into the program data; the picked paint and the auto-clean
// threshold live in the program data so that they are kept from one opening to the next.
class EditorModel {
 public:
  // The opening: copies StippleGrid and PaintColors (tallies set to 0), zoom 1 at the top-left
  // of the grid, "No Markers", symbols off.
  explicit EditorModel(ProgramData& data);

  ProgramData& data() { return data_; }
  const ProgramData& data() const { return data_; }

  Grid<StippleCell> EditorPaintGrid;
  Palette StipplePaints;
  int StipplePaintCount() const { return StipplePaints.count(); }
  int GridColumns() const { return data_.GridColumns; }
  int GridRows() const { return data_.GridRows; }
  int StippleSize() const { return data_.StippleSize; }

  // View state.
  float ZoomFactor = 1.0f;
  int FirstColumn = 1;
  int FirstRow = 1;
  int ColumnSpan = 0;
  int RowSpan = 0;
  int MaxFirstColumn = 1;
  int MaxFirstRow = 1;
  Marker marker = Marker::None;
  bool symbolsShown = false;

  // The view canvas's size: the whole grid at stipple size.
  int viewWidth() const { return GridColumns() * StippleSize(); }
  int viewHeight() const { return GridRows() * StippleSize(); }
  int zoom() const { return static_cast<int>(ZoomFactor); }

  // Spans and scroll limits for the current zoom; the first column and row are clamped to them.
  void SetupScrollBars();
  bool canZoomIn() const { return ZoomFactor < 10.0f; }
  bool canZoomOut() const { return ZoomFactor > 1.0f; }
  // One step of zoom (1..10) with SetupScrollBars; false when already at the limit.
  bool zoomIn();
  bool zoomOut();
  // Scrolls so that the given column / row is at the view's left / top edge (within limits).
  void scrollTo(int firstColumn, int firstRow);

  // The grid cell under a view pixel.
  GridCell cellAt(int x, int y) const;
  // The pixel box of a grid cell in the view (it may lie outside the canvas).
  PixelRect cellBox(int column, int row) const;

  // Mouse editing.
  enum class Pick { OffGrid, Picked, SwatchChanged };
  // A press with any button: picks the paint under the pointer. SwatchChanged when the picked
  // colour is neither black nor white, so that it can be dragged and shown in the swatch.
  Pick pick(int x, int y);
  // A move with exactly the left button held (leftOnly) shows or moves the ghost; true when the
  // ghost changed. Other moves do nothing, and no drag starts without a picked paint of this
  // palette.
  bool drag(int x, int y, bool leftOnly);
  // A release: erases the ghost, and when it was shown and the pointer is over the grid writes
  // the picked paint there. The change is returned when a stipple was written.
  std::optional<PaintChange> drop(int x, int y);
  bool ghostShown() const { return ghostShown_; }
  // The ghost's box: a dot of the zoomed stipple size centred on where it was last drawn.
  PixelRect ghostBox() const;
  int SelectedPaint() const { return data_.SelectedPaint; }
  ColorValue SelectedColor() const { return data_.SelectedColor; }

  // Writes one stipple's paint (undo and redo of edits).
  void setPaint(int column, int row, std::int16_t paint) {
    EditorPaintGrid(column, row).Paint = paint;
  }

  // "Accept": the grid back into StippleGrid with every Marked flag cleared, and the paints whose
  // Tally is not 0 back into PaintColors (only within its size).
  void accept() const;

  // The most paints a reloaded stipple file may hold: those of the picture being touched up,
  // into whose palette "Accept" gives the grid back.
  int ReloadablePaintCount() const { return data_.PaintColors.count(); }
  // "Reload": takes a stipple picture read for the current photo and difficulty. Refused (false,
  // nothing changed) when its palette holds more than ReloadablePaintCount paints or its grid
  // has another size; otherwise its palette, with its own count, becomes StipplePaints, its grid
  // the editor's grid, and MaxFinalColors follows.
  bool reload(const StipplePicture& picture);

 private:
  ProgramData& data_;
  bool ghostShown_ = false;
  int ghostX_ = 0;
  int ghostY_ = 0;
};

}  // namespace tessaro
