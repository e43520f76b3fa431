#include "output/cell_numbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "output/output_fixtures.h"
#include "output/output_pictures.h"
#include "output/reference_output.h"
#include "output/sheet_marks.h"
#include "support/documented_values.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::PictureData;
using testing::RandomPaintedPicture;
using testing::RecordedProgress;
using testing::RecordPaint;

// Numbers the picture with CellNumbering into a sheet's marks and with the reference into a
// whole sheet, and compares everything they leave: the captions, the area count, the pixels'
// paints and marks, the work canvas and the sheet. The numbering leaves the work canvas alone and
// may number the paints on several threads: the same areas and the same sheet for any number of
// them (0, the program's choice, included), also where the areas of the pixels are not recorded.
// Drawn from those areas afterwards, the canvas looks as the reference's repainting left it; the
// marks drawn in bands of rows give the reference's sheet with a one-pixel frame in the line
// colour.
void ExpectNumberingAsReference(const ProgramData& picture) {
  const int scale = OutputScaleOf(picture.StippleSize);
  ProgramData slow = picture;
  cDIBSection slowSheet = reference::WhiteSheet(slow);
  RecordedProgress slowCaptions;
  reference::Numbering reference(slow, slowSheet, slowCaptions);
  reference.SetupCellNumbers();

  const int width = slowSheet.Width();
  const int height = slowSheet.Height();
  for (int x = 0; x < width; ++x) {
    slowSheet.setPixel(x, 0, slow.SheetLineColor);
    slowSheet.setPixel(x, height - 1, slow.SheetLineColor);
  }
  for (int y = 0; y < height; ++y) {
    slowSheet.setPixel(0, y, slow.SheetLineColor);
    slowSheet.setPixel(width - 1, y, slow.SheetLineColor);
  }

  constexpr int kRows = 7;  // bands starting on and between the canvas rows
  for (const int threads : {0, 1, 2, 3, 7}) {
    for (const bool marksKept : {true, false}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + (marksKept ? "" : ", no pixel marks"));
      ProgramData numbered = picture;
      SheetMarks marks(numbered.WorkFrame.width(), numbered.WorkFrame.height(), scale);
      RecordedProgress captions;
      CellNumbering numbering(numbered, {marks, scale}, captions);
      numbering.setThreads(threads);
      numbering.setPixelMarksKept(marksKept);
      numbering.SetupCellNumbers();
      EXPECT_EQ(captions.captions, slowCaptions.captions);
      EXPECT_EQ(numbering.CellCounter(), reference.CellCounter);
      EXPECT_TRUE(numbering.PixelGrid() == reference.PixelGrid);
      if (marksKept) {
        EXPECT_TRUE(numbering.PixelMarks() == reference.PixelMarks);
      } else {
        EXPECT_EQ(numbering.PixelMarks().maxColumn(), -1);
      }
      EXPECT_TRUE(numbered.WorkFrame == picture.WorkFrame);
      ShowNumberedAreas(numbered, numbering);
      EXPECT_TRUE(numbered.WorkFrame == slow.WorkFrame);
      ASSERT_EQ(marks.sheetWidth(), width);
      ASSERT_EQ(marks.sheetHeight(), height);
      int different = 0;
      for (int top = 0; top < height; top += kRows) {
        cDIBSection band;
        ASSERT_TRUE(band.CreateWhite(width, std::min(kRows, height - top)));
        marks.draw(band, top, slow.SheetLineColor);
        for (int y = 0; y < band.Height(); ++y) {
          for (int x = 0; x < width; ++x) {
            different += band.pixel(x, y) != slowSheet.pixel(x, top + y);
          }
        }
      }
      EXPECT_EQ(different, 0);
    }
  }
}

class NumberingAgainstReference : public ::testing::TestWithParam<int> {};

TEST_P(NumberingAgainstReference, GivesTheSameCanvasSheetAndMarksOnRandomPictures) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int columns = 8 + static_cast<int>(seed) * 3;
    const int rows = 5 + static_cast<int>(seed) * 2;
    ExpectNumberingAsReference(
        RandomPaintedPicture(seed, GetParam(), columns, rows, 2 + static_cast<int>(seed) % 5));
  }
}

// Many paints split into runs of different lengths for every number of threads.
TEST_P(NumberingAgainstReference, GivesTheSameSheetAndMarksWithManyPaints) {
  ExpectNumberingAsReference(RandomPaintedPicture(11, GetParam(), 24, 18, 40));
}

// Large single-paint areas reach the symbol spacing, so they carry several symbols.
TEST_P(NumberingAgainstReference, PlacesRepeatedSymbolsInLargeAreasLikeTheReference) {
  ProgramData picture = PictureData(GetParam(), 30, 24, 3);
  const int width = picture.WorkFrame.width();
  const int height = picture.WorkFrame.height();
  RecordPaint(picture, 1, 1, width + 1, height + 1, 1);
  RecordPaint(picture, width / 3, height / 4, width / 2, height / 2, 2);
  RecordPaint(picture, 2, height / 2, width - 3, height / 2 + 2, 3);
  ExpectNumberingAsReference(picture);
}

INSTANTIATE_TEST_SUITE_P(StippleSizes, NumberingAgainstReference, ::testing::Values(4, 6, 8));

TEST(SetupCellNumbers, ShowsItsStepAndEachPaintsNameInTheCaption) {
  ProgramData data = PictureData(8, 3, 2, 2);
  RecordPaint(data, 1, 1, 25, 17, 1);
  RecordPaint(data, 12, 1, 25, 17, 2);
  SheetMarks marks(data.WorkFrame.width(), data.WorkFrame.height(), 2);
  RecordedProgress progress;
  CellNumbering(data, {marks, 2}, progress).SetupCellNumbers();
  EXPECT_EQ(progress.captions,
            (std::vector<std::string>{documented::kSettingUpCellNumbers,
                                      documented::kFindingBordersFor + std::string("Colour 1"),
                                      documented::kFindingBordersFor + std::string("Colour 2")}));
}

TEST(FindNearestStipple, MatchesTheWholeGridSearchOnEveryPixel) {
  for (const int size : {4, 6, 8}) {
    const ProgramData data = PictureData(size, 5, 4, 1);
    for (int y = 0; y <= data.WorkFrame.height(); ++y) {
      for (int x = 0; x <= data.WorkFrame.width(); ++x) {
        EXPECT_EQ(FindNearestStipple(data, x, y), reference::NearestStipple(data, x, y))
            << "size " << size << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(FindNearestStipple, GivesAPixelOnTheFirstColumnOfABlockItsOwnStipple) {
  const ProgramData data = PictureData(8, 5, 4, 1);
  // Pixel 9 starts the block of stipple 2 (centre 13) and is as far from stipple 1 (centre 5).
  EXPECT_EQ(FindNearestStipple(data, 9, 9), (GridPoint{13 - 2, 13 - 3}));
  EXPECT_EQ(FindNearestStipple(data, 8, 8), (GridPoint{5 - 2, 5 - 3}));
}

// A stipple picture of 48 x 32 pixels (at Medium 48 x 36) recorded in paint 1, to carve areas
// into; Easy unless another stipple size is given.
struct EasyPicture {
  explicit EasyPicture(int stippleSize = 8)
      : data(PictureData(stippleSize, 48 / stippleSize, (stippleSize == 6 ? 36 : 32) / stippleSize,
                         3)),
        scale(documented::LevelOfSize(stippleSize).outputScale) {
    RecordPaint(data, 1, 1, data.WorkWidth + 1, data.WorkHeight + 1, 1);
  }
  // Numbers the areas as the program does: into the sheet's marks, then the outlined areas shown
  // on the work canvas and the sheet drawn from the marks.
  void number() {
    SilentProgress progress;
    SheetMarks sheetMarks(data.WorkFrame.width(), data.WorkFrame.height(), scale);
    CellNumbering numbering(data, {sheetMarks, scale}, progress);
    numbering.SetupCellNumbers();
    ShowNumberedAreas(data, numbering);
    ASSERT_TRUE(sheet.CreateWhite(sheetMarks.sheetWidth(), sheetMarks.sheetHeight()));
    sheetMarks.draw(sheet, 0, data.SheetLineColor);
    marks = numbering.PixelMarks();
  }
  bool symbolAt(int paint, int x, int y) const {
    for (const SymbolPoint& point : data.symbols.SymbolTable[paint].points) {
      if (sheet.pixel(x + point.x, y + point.y) != data.SymbolColor) return false;
    }
    return true;
  }
  int symbolPixels() const {
    int count = 0;
    for (int y = 0; y < sheet.Height(); ++y) {
      for (int x = 0; x < sheet.Width(); ++x) count += sheet.pixel(x, y) == data.SymbolColor;
    }
    return count;
  }
  ProgramData data;
  int scale;
  cDIBSection sheet;
  Grid<CellMark> marks;
};

TEST(CellNumbering, OutlinesASinglePixelAreaByItsFourNeighboursWithoutASymbol) {
  EasyPicture picture;
  picture.data.symbols.SymbolTable[1].points.clear();  // only paint 2's symbols would show
  RecordPaint(picture.data, 20, 10, 21, 11, 2);
  picture.number();
  const Canvas& canvas = picture.data.WorkFrame;
  EXPECT_EQ(canvas.pixel(20, 10), picture.data.PaintColors[2].color());
  for (const auto& [x, y] : {std::pair{20, 9}, {21, 10}, {20, 11}, {19, 10}}) {
    EXPECT_EQ(canvas.pixel(x, y), picture.data.CanvasBorderColor) << x << "," << y;
    EXPECT_EQ(picture.sheet.pixel(2 * x, 2 * y), picture.data.SheetLineColor) << x << "," << y;
  }
  EXPECT_EQ(picture.symbolPixels(), 0);
  EXPECT_NE(picture.marks(20, 10).Cell, picture.marks(20, 9).Cell);
}

// An area of paint 2 recorded over x1 <= x < x2, y1 <= y < y2 gets one symbol, at the sheet
// position of the stipple nearest to the first pixel that joins it (the seed's right neighbour
// when it has the same paint, else the pixel below), less the level's anchor offset and scaled;
// none when that pixel lies in the last canvas column.
struct AnchorCase {
  int stippleSize;
  int x1, y1, x2, y2;
  bool symbol;
  int originX, originY;
};

class SymbolAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(SymbolAnchorTest, AnchorsTheSymbolOnTheStippleOfTheFirstJoiningPixel) {
  const AnchorCase& c = GetParam();
  EasyPicture picture(c.stippleSize);
  picture.data.symbols.SymbolTable[1].points.clear();  // only paint 2's symbol shows
  RecordPaint(picture.data, c.x1, c.y1, c.x2, c.y2, 2);
  picture.number();
  const int shapePixels = static_cast<int>(picture.data.symbols.SymbolTable[2].points.size());
  EXPECT_EQ(picture.symbolPixels(), c.symbol ? shapePixels : 0);
  if (c.symbol) {
    EXPECT_TRUE(picture.symbolAt(2, c.originX, c.originY));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, SymbolAnchorTest,
    ::testing::Values(
        // Easy, scale 2, offset (2, 3): (16, 20) lies in stipple (2, 3), centre (13, 21).
        AnchorCase{8, 15, 20, 19, 22, true, 2 * (13 - 2), 2 * (21 - 3)},
        // A column: seed (40, 6), then (40, 7), in stipple (5, 1), centre (37, 5).
        AnchorCase{8, 40, 6, 41, 9, true, 2 * (37 - 2), 2 * (5 - 3)},
        // Seed (47, 12), then (48, 12): the last column gets no symbol.
        AnchorCase{8, 47, 12, 49, 13, false, 0, 0},
        // Medium, scale 3, offset (2, 3): (16, 20) lies in stipple (3, 4), centre (16, 22).
        AnchorCase{6, 15, 20, 19, 22, true, 3 * (16 - 2), 3 * (22 - 3)},
        // Hard, scale 4, offset (1, 2): (16, 20) lies in stipple (4, 5), centre (15, 19).
        AnchorCase{4, 15, 20, 19, 22, true, 4 * (15 - 1), 4 * (19 - 2)}));

TEST(CellNumbering, SeparatesAreasThatTouchOnlyAtACorner) {
  EasyPicture picture;
  RecordPaint(picture.data, 10, 10, 14, 14, 2);
  RecordPaint(picture.data, 14, 14, 18, 18, 2);
  picture.number();
  EXPECT_NE(picture.marks(13, 13).Cell, picture.marks(14, 14).Cell);
  EXPECT_EQ(picture.marks(10, 10).Cell, picture.marks(13, 13).Cell);
}

TEST(CellNumbering, DrawsTheLineOnTheLaterPaintsSideOfACommonEdge) {
  EasyPicture picture;
  RecordPaint(picture.data, 24, 1, 49, 33, 2);
  picture.number();
  const Canvas& canvas = picture.data.WorkFrame;
  for (int y = 2; y < 30; ++y) {
    EXPECT_EQ(canvas.pixel(24, y), picture.data.CanvasBorderColor) << y;
    EXPECT_EQ(canvas.pixel(23, y), picture.data.PaintColors[1].color()) << y;
    EXPECT_EQ(canvas.pixel(25, y), picture.data.PaintColors[2].color()) << y;
  }
}

TEST(CellNumbering, LeavesPixelsOfNoPaintOrAnUnknownPaintOutOfEveryArea) {
  EasyPicture picture;
  RecordPaint(picture.data, 5, 5, 8, 8, 0);
  RecordPaint(picture.data, 30, 20, 33, 23, 7);
  picture.number();
  const Canvas& canvas = picture.data.WorkFrame;
  EXPECT_EQ(canvas.pixel(6, 6), kBlack);
  EXPECT_EQ(canvas.pixel(5, 5), picture.data.CanvasBorderColor);
  EXPECT_EQ(canvas.pixel(31, 21), kBlack);
  EXPECT_FALSE(picture.marks(6, 6).Marked);
  EXPECT_FALSE(picture.marks(31, 21).Marked);
}

}  // namespace
}  // namespace tessaro
