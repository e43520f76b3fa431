/*
 * Runs the area-finding phase on small digit pictures, where each digit is a stipple's paint, and
 * checks the area numbers, loner flags and markers it leaves in ProgramData. SetUpStipplePicture
 * has to fill the data before MarkAllPaints goes through the palette, because marking works on
 * those same grids and canvas. Two tests skip the full phase and drive its work list and the
 * largest-first choice of areas directly. The last test holds the results on random pictures
 * against the literal reference procedures.
 */
#include "painting/cell_marking.h"

#include <gtest/gtest.h>

#include <random>

#include "painting/reference_paint_run.h"
#include "painting/stipple_picture_fixture.h"

namespace tessaro {
namespace {

using testing::DigitRows;
using testing::SetUpStipplePicture;
using testing::TestPalette;

// Finds the areas of every paint of the palette, as the first phase of the paint run does.
std::int32_t MarkAllPaints(ProgramData& data) {
  SilentProgress silent;
  // One CellMarking serves the whole palette, so area numbers run on from paint to paint instead
  // of starting again at 1.
  CellMarking marking(data);
  for (int paint = 1; paint <= data.PaintColors.count(); ++paint) {
    MarkCells(data, marking, paint, silent);
  }
  // The counter is one past the last number given out: four areas leave it at 5.
  return marking.CellCounter;
}

ProgramData MarkedPicture(const std::vector<std::string>& rows, int paintCount) {
  ProgramData data;
  SetUpStipplePicture(data, 6, DigitRows(rows), TestPalette(paintCount));
  MarkAllPaints(data);
  return data;
}

std::int32_t CellOf(const ProgramData& data, int column, int row) {
  // The area number is kept in both grids and must agree; a mismatch fails the test but the
  // CellGrid value is still returned.
  EXPECT_EQ(data.StippleGrid(column, row).Cell, data.CellGrid(column, row).Cell);
  return data.CellGrid(column, row).Cell;
}

TEST(CellMarking, StippleWithoutNeighbourOfItsPaintIsALonerAreaDrawnBlue) {
  ProgramData data = MarkedPicture({"1111", "1211", "1111", "1111"}, 2);
  EXPECT_TRUE(data.CellGrid(2, 2).Loner);
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 4; ++column) {
      if (column == 2 && row == 2) continue;
      EXPECT_NE(CellOf(data, column, row), CellOf(data, 2, 2));
    }
  }
  const StippleCell& loner = data.StippleGrid(2, 2);
  EXPECT_EQ(data.WorkFrame.pixel(loner.X, loner.Y), kLonerMarker);
}

TEST(CellMarking, StipplesTouchingOnlyAtACornerShareAnArea) {
  ProgramData data = MarkedPicture({"12222", "21222", "22222", "22222"}, 2);
  // Paint 1 lies only at (1,1) and (2,2), which share no edge, yet both get number 1 because
  // diagonal neighbours count and paint 1 is searched first.
  EXPECT_EQ(CellOf(data, 1, 1), 1);
  EXPECT_EQ(CellOf(data, 2, 2), 1);
  EXPECT_FALSE(data.CellGrid(1, 1).Loner);
  EXPECT_NE(CellOf(data, 2, 1), 1);
}

TEST(CellMarking, NeighbourInTheLastColumnDoesNotCountForTheColumnBeforeIt) {
  ProgramData data = MarkedPicture({"2212", "2222", "2222"}, 2);
  EXPECT_TRUE(data.CellGrid(3, 1).Loner);
  EXPECT_NE(CellOf(data, 3, 1), CellOf(data, 4, 1));
  // The last column's stipple sees its left neighbour, so it is an area but not a loner.
  EXPECT_FALSE(data.CellGrid(4, 1).Loner);
}

TEST(CellMarking, SeedInTheLastColumnGrowsAlongItAndIntoTheInnerGrid) {
  // Paint 1 lies at (4,1), (4,2), (4,3) and (3,3). For all four to carry one number, the fill has
  // to run down the last column and cross into column 3.
  ProgramData data = MarkedPicture({"2221", "2221", "2211", "2222", "2222"}, 2);
  const std::int32_t area = CellOf(data, 4, 1);
  EXPECT_EQ(area, 1);
  EXPECT_EQ(CellOf(data, 4, 2), area);
  EXPECT_EQ(CellOf(data, 4, 3), area);
  EXPECT_EQ(CellOf(data, 3, 3), area);
}

TEST(CellMarking, GridOfOnePaintSplitsIntoInnerPartLastColumnLastRowAndCorner) {
  for (auto [columns, rows] : {std::pair{3, 3}, {4, 3}, {3, 5}, {6, 4}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    ProgramData data;
    SetUpStipplePicture(data, 4, testing::PaintRows(rows, std::vector<int>(columns, 1)),
                        TestPalette(1));
    EXPECT_EQ(MarkAllPaints(data), 5);
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const bool lastColumn = column == columns;
        const bool lastRow = row == rows;
        // In a 3x3 grid the upper left 2x2 block is area 1, the rest of the last column 2, the
        // rest of the last row 3 and the corner (3,3) 4. The corner is an area of one stipple, yet
        // it is not flagged a loner.
        const int expected = lastColumn ? (lastRow ? 4 : 2) : (lastRow ? 3 : 1);
        EXPECT_EQ(CellOf(data, column, row), expected) << column << "," << row;
        EXPECT_TRUE(data.CellGrid(column, row).Marked);
        EXPECT_FALSE(data.CellGrid(column, row).Loner);
      }
    }
  }
}

TEST(CellMarking, WorkListRefusesListedPointsAndMarkedOnesUnlessEmpty) {
  ProgramData data;
  SetUpStipplePicture(data, 4, DigitRows({"111", "111", "111"}), TestPalette(1));
  SilentProgress silent;
  TestCells cells;
  cells.reallocate(3, 3);
  data.CellGrid(2, 2).Marked = true;
  AddToTestCells(data, cells, 2, 2, silent);  // empty list: even a marked point goes in
  EXPECT_EQ(cells.count(), 1);
  AddToTestCells(data, cells, 2, 2, silent);
  AddToTestCells(data, cells, 1, 1, silent);
  AddToTestCells(data, cells, 1, 1, silent);
  data.CellGrid(3, 3).Marked = true;
  AddToTestCells(data, cells, 3, 3, silent);
  // Only (2,2) and (1,1) got in: the repeats were already listed, and (3,3) was marked while the
  // list was not empty.
  ASSERT_EQ(cells.count(), 2);
  EXPECT_EQ(cells.first(), (GridPoint{2, 2}));
  RemoveCell(cells);
  EXPECT_EQ(cells.first(), (GridPoint{1, 1}));
  EXPECT_FALSE(cells.holds(2, 2));
  RemoveCell(cells);
  // Two points were listed, so this third removal meets an empty list and must leave the count at
  // 0.
  RemoveCell(cells);
  EXPECT_EQ(cells.count(), 0);
}

TEST(CellMarking, BiggestCellComesLargestFirstLowerNumberOnTiesEachOnceThenZero) {
  std::vector<CellRecord> cellList(7);
  const std::int32_t counts[] = {0, 3, 5, 3, 0, 5, 1};
  for (std::size_t i = 1; i < cellList.size(); ++i) cellList[i].Count = counts[i];
  // Area 6 has a stipple but is already painted, so it must be passed over.
  cellList[6].Painted = true;
  BiggestCellOrder order(cellList);
  std::vector<std::int32_t> handedOut;
  for (std::int32_t area = GetBiggestCell(cellList, order); area != 0;
       area = GetBiggestCell(cellList, order)) {
    handedOut.push_back(area);
  }
  // Areas 2 and 5 tie at five stipples and 1 and 3 at three, so the lower number goes first in
  // each pair; area 4 is empty and does not appear.
  EXPECT_EQ(handedOut, (std::vector<std::int32_t>{2, 5, 1, 3}));
  EXPECT_TRUE(cellList[0].Painted);
  EXPECT_FALSE(cellList[4].Painted);
  EXPECT_EQ(GetBiggestCell(cellList, order), 0);
}

TEST(CellMarking, FloodGivesTheLiteralWorkListsResults) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    const auto [size, columns, rows, paintCount] =
        testing::DrawRandomRound(random, round, 14, 12, 5);
    SCOPED_TRACE("round " + std::to_string(round));
    ProgramData fast;
    SetUpStipplePicture(fast, size,
                        testing::RandomPaintRows(random, columns, rows, paintCount, 0.6),
                        TestPalette(paintCount));
    // The copy is taken before marking, so both procedures start from the same picture.
    ProgramData literal = fast;
    const std::int32_t counter = MarkAllPaints(fast);
    reference::Marking marking;
    reference::FindAreas(literal, marking);
    ASSERT_EQ(counter, marking.CellCounter);
    ASSERT_EQ(fast.CellGrid, literal.CellGrid);
    ASSERT_EQ(fast.StippleGrid, literal.StippleGrid);
    ASSERT_EQ(fast.WorkFrame, literal.WorkFrame);  // the markers, drawn in the same order
  }
}

}  // namespace
}  // namespace tessaro
