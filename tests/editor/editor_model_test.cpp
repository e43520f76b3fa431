/*
 * Checks the touch-up editor's state through its model alone, with no window: scroll limits, the
 * mapping of pixels to cells, picking and dragging, and what passes between editor and program
 * data. Each test fills a ProgramData, opens an EditorModel on it and then compares both sides.
 * The model edits its own copies of grid and palette, and accept carries the edits back. The pick
 * and the colour limit taken by reload reach the program data without accept. Columns, rows and
 * paints count from 1, view pixels from 0.
 */
#include "editor/editor_model.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessaro {
namespace {

using testing::EditorData;
using testing::GridOfSize;

// The spans count the cells past the first one in view, so one more than the span is drawn.
struct SpanCase {
  int columns, rows, zoom;
  int columnSpan, rowSpan;
};

// The span is cells / zoom - 1. The halves tell the rounding apart: rounding half up would turn
// 0.5, 2.5 and 4.5 into 1, 3 and 5, while truncating would turn 1.5 into 1.
TEST(SetupScrollBars, RoundsTheSpansHalfToEven) {
  const SpanCase cases[] = {
      {120, 96, 1, 119, 95},  // everything visible at zoom 1
      {120, 96, 7, 16, 13},   // 16.14 -> 16 (17 columns drawn); 12.71 -> 13 (14 rows)
      {10, 6, 4, 2, 0},       // 1.5 -> 2 and 0.5 -> 0
      {14, 22, 4, 2, 4},      // 2.5 -> 2 and 4.5 -> 4
      {240, 160, 10, 23, 15},
  };
  for (const SpanCase& c : cases) {
    ProgramData data = GridOfSize(c.columns, c.rows);
    // The model opens at zoom 1 and climbs one step per call. The assertion in the loop ends the
    // test if a step is refused, which would otherwise repeat for ever.
    EditorModel editor(data);
    while (editor.zoom() < c.zoom) ASSERT_TRUE(editor.zoomIn());
    SCOPED_TRACE(::testing::Message() << c.columns << " x " << c.rows << " at zoom " << c.zoom);
    EXPECT_EQ(editor.ColumnSpan, c.columnSpan);
    EXPECT_EQ(editor.RowSpan, c.rowSpan);
    // The last scroll position still fills the view: with 120 columns and a span of 16 it is 104,
    // showing columns 104 to 120.
    EXPECT_EQ(editor.MaxFirstColumn, c.columns - c.columnSpan);
    EXPECT_EQ(editor.MaxFirstRow, c.rows - c.rowSpan);
  }
}

TEST(SetupScrollBars, ZoomStaysWithinOneToTenAndZoomingOutAtTheEdgeClampsTheScroll) {
  ProgramData data = GridOfSize(120, 96);
  EditorModel editor(data);
  EXPECT_EQ(editor.MaxFirstColumn, 1);
  EXPECT_EQ(editor.MaxFirstRow, 1);
  EXPECT_FALSE(editor.canZoomOut());
  EXPECT_FALSE(editor.zoomOut());
  for (int z = 2; z <= 10; ++z) ASSERT_TRUE(editor.zoomIn());
  EXPECT_FALSE(editor.zoomIn());
  EXPECT_EQ(editor.ZoomFactor, 10.0f);

  while (editor.zoom() > 7) editor.zoomOut();
  // A request far outside the grid is cut to the largest first column and row, not refused.
  editor.scrollTo(1000, 1000);
  EXPECT_EQ(editor.FirstColumn, 120 - 16);
  EXPECT_EQ(editor.FirstRow, 96 - 13);
  editor.zoomIn();  // zooming in keeps the top-left corner
  // At zoom 8 the span is 14 and the limit 106, so 104 is still allowed.
  EXPECT_EQ(editor.FirstColumn, 104);
  editor.zoomOut();
  editor.zoomOut();  // zoom 6: 120 / 6 - 1 = 19, so the first column can be 101 at most
  EXPECT_EQ(editor.MaxFirstColumn, 101);
  EXPECT_EQ(editor.FirstColumn, 101);
  // The row is clamped on its own: 96 / 6 - 1 = 15 gives a limit of 81, below the 83 it stood at.
  EXPECT_EQ(editor.FirstRow, 96 - 15);
}

TEST(EditorModel, OpensOnCopiesWithTalliesCleared) {
  ProgramData data = EditorData(8, {"123", "456"});
  // Set before opening, so that the zero found in the editor's copy proves a reset.
  data.PaintColors[2].Tally = 17;
  EditorModel editor(data);
  EXPECT_EQ(editor.StipplePaintCount(), data.PaintColors.count());
  EXPECT_EQ(editor.StipplePaints[2].Tally, 0);
  EXPECT_EQ(editor.StipplePaints[2].ColorName, data.PaintColors[2].ColorName);
  EXPECT_EQ(editor.EditorPaintGrid(3, 2), data.StippleGrid(3, 2));
  editor.setPaint(3, 2, 1);
  EXPECT_EQ(data.StippleGrid(3, 2).Paint, 6);  // the editor never writes the grid itself
}

TEST(EditorModel, MapsViewPixelsToCellsAtTheZoomAndScroll) {
  ProgramData data = GridOfSize(20, 10);
  EditorModel editor(data);
  editor.zoomIn();
  editor.zoomIn();  // zoom 3: boxes of 24 pixels
  editor.scrollTo(4, 2);
  struct Case {
    int x, y, column, row;
    bool onGrid;
  };
  // The cell is the first one in view plus the pixel divided by 24, rounded down: -1 gives column
  // 4 - 1 = 3, where truncation would give 4. Column 0 and row 0 still count as on the grid,
  // column -1 does not.
  const Case cases[] = {
      {0, 0, 4, 2, true},        {23, 23, 4, 2, true},       {24, 47, 5, 3, true},
      {-1, -1, 3, 1, true},      {-73, -25, 0, 0, true},     {-97, 0, -1, 2, false},
      {16 * 24, 0, 20, 2, true}, {17 * 24, 0, 21, 2, false}, {0, 9 * 24, 4, 11, false},
  };
  for (const Case& c : cases) {
    const GridCell cell = editor.cellAt(c.x, c.y);
    EXPECT_EQ(cell.column, c.column) << c.x << ", " << c.y;
    EXPECT_EQ(cell.row, c.row) << c.x << ", " << c.y;
    EXPECT_EQ(cell.onGrid, c.onGrid) << c.x << ", " << c.y;
  }
  EXPECT_EQ(editor.cellBox(5, 3), (PixelRect{24, 24, 48, 48}));
}

// A grid with a white stipple (paint 1) and a black one (paint 2) among coloured ones.
ProgramData WithWhiteAndBlack() {
  ProgramData data = EditorData(8, {"1234", "3344"}, 4);
  // Only paints 1 and 2 are recoloured; 3 and 4 keep the test palette's colours and serve as the
  // ones that can be dragged.
  data.PaintColors[1].Red = data.PaintColors[1].Green = data.PaintColors[1].Blue = 255;
  data.PaintColors[2].Red = data.PaintColors[2].Green = data.PaintColors[2].Blue = 0;
  return data;
}

// At zoom 1 a stipple is 8 pixels wide, so x = 2, 10, 18 and 26 fall in columns 1 to 4. The steps
// build on each other and their order matters.
TEST(EditorModel, PickDragAndDropFollowTheStateTable) {
  ProgramData data = WithWhiteAndBlack();
  EditorModel editor(data);
  // White and black stipples are picked but cannot be dragged.
  EXPECT_EQ(editor.pick(2, 2), EditorModel::Pick::Picked);
  EXPECT_EQ(editor.SelectedPaint(), 1);
  EXPECT_FALSE(editor.drag(20, 2, true));
  EXPECT_EQ(editor.pick(10, 2), EditorModel::Pick::Picked);
  EXPECT_EQ(editor.SelectedPaint(), 2);
  EXPECT_EQ(editor.SelectedColor(), kBlack);
  EXPECT_FALSE(editor.drag(20, 2, true));

  // A press off the grid keeps the pick; a coloured one can be dragged with the left button only.
  EXPECT_EQ(editor.pick(18, 2), EditorModel::Pick::SwatchChanged);
  EXPECT_EQ(editor.pick(500, 2), EditorModel::Pick::OffGrid);
  EXPECT_EQ(editor.SelectedPaint(), 3);
  EXPECT_EQ(editor.SelectedColor(), data.PaintColors[3].color());
  EXPECT_FALSE(editor.drop(2, 2).has_value());  // a release without a drag does nothing
  EXPECT_EQ(editor.EditorPaintGrid(1, 1).Paint, 1);
  EXPECT_FALSE(editor.drag(5, 5, false));
  EXPECT_FALSE(editor.ghostShown());
  EXPECT_TRUE(editor.drag(5, 6, true));
  // The ghost is one stipple in size and centred on the pointer: 5 - 4 = 1 and 6 - 4 = 2, then 8
  // pixels further each way.
  EXPECT_EQ(editor.ghostBox(), (PixelRect{1, 2, 9, 10}));
  EXPECT_FALSE(editor.drag(30, 30, false));  // other buttons leave the ghost where it is
  EXPECT_EQ(editor.ghostBox(), (PixelRect{1, 2, 9, 10}));

  // A release off the grid only erases the ghost.
  EXPECT_FALSE(editor.drop(5, 500).has_value());
  EXPECT_FALSE(editor.ghostShown());
  // The colour survives a failed drop, so the next drag needs no new pick.
  EXPECT_EQ(editor.SelectedColor(), data.PaintColors[3].color());

  EXPECT_TRUE(editor.drag(5, 6, true));
  // (26, 12) lies in column 26 / 8 + 1 = 4 and row 12 / 8 + 1 = 2, which holds paint 4.
  const std::optional<PaintChange> change = editor.drop(26, 12);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->column, 4);
  EXPECT_EQ(change->row, 2);
  EXPECT_EQ(change->oldPaint, 4);
  EXPECT_EQ(change->newPaint, 3);
  EXPECT_EQ(editor.EditorPaintGrid(4, 2).Paint, 3);
  EXPECT_EQ(editor.SelectedColor(), kBlack);  // each drag starts with a new pick
  EXPECT_EQ(editor.SelectedPaint(), 3);
  EXPECT_FALSE(editor.drag(5, 6, true));
}

TEST(EditorModel, ThePickIsKeptFromOneOpeningToTheNext) {
  ProgramData data = WithWhiteAndBlack();
  {
    // The inner scope ends this editor before the next one opens. It never calls accept, so the
    // pick is kept even when the edits are not.
    EditorModel editor(data);
    editor.pick(26, 2);
  }
  EditorModel reopened(data);
  EXPECT_EQ(reopened.SelectedPaint(), 4);
  EXPECT_TRUE(reopened.drag(3, 3, true));  // the pick was never dropped
}

TEST(EditorModel, APickOfAPaintBeyondThePaletteCannotBeDragged) {
  // Picked in an earlier opening on a picture with more paints.
  ProgramData data = EditorData(8, {"12", "34"}, 4);
  data.SelectedPaint = 7;
  // Neither white nor black, so the refusal can only come from paint 7 being beyond the four in
  // the palette.
  data.SelectedColor = RGB(10, 20, 30);
  EditorModel editor(data);
  EXPECT_FALSE(editor.drag(4, 4, true));
  EXPECT_FALSE(editor.drop(4, 4).has_value());
  EXPECT_EQ(editor.EditorPaintGrid(1, 1).Paint, 1);
}

TEST(EditorModel, AcceptWritesTheGridBackClearsMarksAndCopiesOnlyCountedPaints) {
  ProgramData data = EditorData(6, {"1122", "3344"}, 4);
  // One mark sits in the last column and row, so clearing must reach the grid's end.
  data.CellGrid(2, 1).Marked = true;
  data.CellGrid(4, 2).Marked = true;
  const Palette before = data.PaintColors;
  EditorModel editor(data);
  editor.setPaint(1, 2, 4);
  // Opening set the tallies to zero, so this paint is skipped by accept and its new name is lost,
  // while paint 3 gets a tally and is copied.
  editor.StipplePaints[2].ColorName = "renamed, tally 0";
  editor.StipplePaints[3].ColorName = "renamed, tally 5";
  editor.StipplePaints[3].Tally = 5;
  editor.accept();
  EXPECT_EQ(data.StippleGrid(1, 2).Paint, 4);
  EXPECT_EQ(data.StippleGrid(1, 2), editor.EditorPaintGrid(1, 2));
  EXPECT_FALSE(data.CellGrid(2, 1).Marked);
  EXPECT_FALSE(data.CellGrid(4, 2).Marked);
  EXPECT_EQ(data.PaintColors[2], before[2]);
  EXPECT_EQ(data.PaintColors[3].ColorName, "renamed, tally 5");
  EXPECT_EQ(data.PaintColors[3].Tally, 5);
}

TEST(EditorModel, ReloadTakesAFittingPictureWithItsOwnPaletteAndRefusesALargerOne) {
  ProgramData data = EditorData(8, {"12", "34"}, 4);
  EditorModel editor(data);
  StipplePicture picture;
  picture.columns = 2;
  picture.rows = 2;
  picture.maxFinalColors = 16;
  picture.paints = testing::TestPalette(5);
  picture.grid = data.StippleGrid;
  // Paint 5 needs the fifth palette entry, one more than the picture has.
  picture.grid(1, 1).Paint = 5;
  const Grid<StippleCell> grid = editor.EditorPaintGrid;
  EXPECT_FALSE(editor.reload(picture));
  EXPECT_TRUE(editor.EditorPaintGrid == grid);
  // A refused reload leaves the program data alone too, not only the editor's grid.
  EXPECT_EQ(data.MaxFinalColors, 50);

  picture.paints = testing::TestPalette(2);
  picture.paints[1].ColorName = "from the file";
  picture.grid(1, 1).Paint = 2;
  ASSERT_TRUE(editor.reload(picture));
  EXPECT_EQ(editor.StipplePaintCount(), 2);  // the file's count, not the editor's
  EXPECT_EQ(editor.StipplePaints, picture.paints);
  EXPECT_EQ(editor.EditorPaintGrid(1, 1).Paint, 2);
  EXPECT_EQ(data.MaxFinalColors, 16);

  // After a smaller palette, a file of up to the picture's own paint count still fits.
  picture.paints = testing::TestPalette(4);
  picture.grid(1, 1).Paint = 4;
  // The limit is the program data's four paints; measured against the editor's current two, this
  // picture would be refused.
  ASSERT_TRUE(editor.reload(picture));
  EXPECT_EQ(editor.StipplePaints, picture.paints);
  EXPECT_EQ(editor.EditorPaintGrid(1, 1).Paint, 4);
}

}  // namespace
}  // namespace tessaro
