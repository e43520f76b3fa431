#include "output/cell_numbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "output/output_fixtures.h"
#include "output/output_pictures.h"
#include "output/sheet_marks.h"

namespace tessaro {
namespace {

using testing::PictureData;
using testing::RandomPaintedPicture;
using testing::RecordPaint;

constexpr int kTwipsPerPixel = 15;

// The symbol anchor of the stipple nearest to (x, y): a stipple wins when it is at least as near
// in both axes as the best one so far, scanning the whole grid in row-major order.
GridPoint ReferenceNearestStipple(const ProgramData& data, int x, int y) {
  int bestX = data.GridColumns * kTwipsPerPixel;
  int bestY = data.GridRows * kTwipsPerPixel;
  GridPoint chosen;
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      const int dx = std::abs(stipple.X - x);
      const int dy = std::abs(stipple.Y - y);
      if (dx <= bestX && dy <= bestY) {
        chosen = {stipple.X, stipple.Y};
        bestX = dx;
        bestY = dy;
      }
    }
  }
  const AnchorOffset offset = SymbolAnchorOffset(data.StippleSize);
  return {chosen.Column - offset.a, chosen.Row - offset.b};
}

// The numbering exactly as the program's procedures describe it: a packed work list that is
// scanned for duplicates on every append and shifted on every removal, and a nearest-stipple
// search over the whole grid. Slow, and the yardstick for CellNumbering.
class ReferenceNumbering {
 public:
  ReferenceNumbering(ProgramData& data, cDIBSection& image, int scale)
      : data_(data), image_(image), scale_(scale) {}

  void SetupCellNumbers() {
    PixelWidth = data_.WorkFrame.width();
    PixelHeight = data_.WorkFrame.height();
    PixelGrid.reallocate(PixelWidth, PixelHeight);
    PixelMarks.reallocate(PixelWidth, PixelHeight);
    for (int y = 1; y <= PixelHeight; ++y) {
      for (int x = 1; x <= PixelWidth; ++x) PixelGrid(x, y) = data_.PixelPaintMap(x, y);
    }
    CellCounter = 1;
    for (int p = 1; p <= data_.PaintColors.count(); ++p) ReMarkCells(p);
  }

  int PixelWidth = 0;
  int PixelHeight = 0;
  Grid<std::int16_t> PixelGrid;
  Grid<CellMark> PixelMarks;
  std::int32_t CellCounter = 0;

 private:
  void ReMarkCells(int paint) {
    for (int y = 1; y <= PixelHeight; ++y) {
      for (int x = 1; x <= PixelWidth; ++x) {
        if (PixelGrid(x, y) == paint && !PixelMarks(x, y).Marked) {
          PixelMarks(x, y).Cell = CellCounter;
          PixelMarks(x, y).Marked = true;
          data_.WorkFrame.setPixel(x, y, data_.PaintColors[paint].color());
          MarkOneNumber(x, y, paint, CellCounter);
          CellCounter += 1;
        }
      }
    }
  }

  void MarkOneNumber(int x, int y, int paint, std::int32_t area) {
    testCells_.assign(5, GridPoint{});
    testCells_[1] = {x, y - 1};
    testCells_[2] = {x + 1, y};
    testCells_[3] = {x, y + 1};
    testCells_[4] = {x - 1, y};
    int count = 4;
    int k = 0;
    while (count >= 1) {
      const int tx = testCells_[1].Column;
      const int ty = testCells_[1].Row;
      const bool inside = 0 <= ty && ty <= PixelHeight && 0 <= tx && tx <= PixelWidth;
      if (inside && PixelGrid(tx, ty) == paint && !PixelMarks(tx, ty).Marked) {
        PixelMarks(tx, ty).Cell = area;
        PixelMarks(tx, ty).Marked = true;
        if (data_.WorkFrame.pixel(tx, ty) != data_.CanvasBorderColor) {
          data_.WorkFrame.setPixel(tx, ty, data_.PaintColors[paint].color());
        }
        if (k == 0 && tx < PixelWidth && ty < PixelHeight) {
          const GridPoint anchor = ReferenceNearestStipple(data_, tx, ty);
          for (const SymbolPoint& point : data_.symbols.SymbolTable[paint].points) {
            image_.setPixel(scale_ * anchor.Column + point.x, scale_ * anchor.Row + point.y,
                            data_.SymbolColor);
          }
        }
        k += 1;
        if (k >= NumberSpacing(data_.StippleSize)) k = 0;
        if (ty - 1 >= 1) AddToNumberCells(count, tx, ty - 1);
        if (tx + 1 <= PixelWidth - 1) AddToNumberCells(count, tx + 1, ty);
        if (ty + 1 <= PixelHeight - 1) AddToNumberCells(count, tx, ty + 1);
        if (tx - 1 >= 1) AddToNumberCells(count, tx - 1, ty);
      } else if (inside && PixelGrid(tx, ty) != paint) {
        image_.setPixel(scale_ * tx, scale_ * ty, data_.SheetLineColor);
        data_.WorkFrame.setPixel(tx, ty, data_.CanvasBorderColor);
      }
      RemoveCell(count);
    }
  }

  void AddToNumberCells(int& count, int x, int y) {
    for (int i = 1; i <= count; ++i) {
      if (testCells_[i] == GridPoint{x, y}) return;
      if (PixelMarks(x, y).Marked) return;
    }
    count += 1;
    testCells_.resize(count + 1);
    testCells_[count] = {x, y};
  }

  void RemoveCell(int& count) {
    if (count < 2) {
      count = 0;
      return;
    }
    for (int i = 1; i <= count - 1; ++i) testCells_[i] = testCells_[i + 1];
    count -= 1;
    testCells_.resize(count + 1);
  }

  ProgramData& data_;
  cDIBSection& image_;
  int scale_;
  std::vector<GridPoint> testCells_;
};

cDIBSection WhiteSheet(const ProgramData& data, int scale) {
  cDIBSection sheet;
  EXPECT_TRUE(sheet.Create(data.WorkFrame.width() * scale, data.WorkFrame.height() * scale));
  sheet.Cls();
  return sheet;
}

bool SamePixels(const cDIBSection& a, const cDIBSection& b) {
  return a.imageSize() == b.imageSize() &&
         std::equal(a.DIBSectionBitsPtr(), a.DIBSectionBitsPtr() + a.imageSize(),
                    b.DIBSectionBitsPtr());
}

// Numbers the picture with CellNumbering and with the reference and compares everything they
// leave: the area count, the pixels' paints and marks, the work canvas and the sheet.
void ExpectNumberingAsReference(const ProgramData& picture) {
  const int scale = OutputScaleOf(picture.StippleSize);
  ProgramData fast = picture;
  cDIBSection fastSheet = WhiteSheet(fast, scale);
  SilentProgress progress;
  CellNumbering numbering(fast, {fastSheet, scale}, progress);
  numbering.SetupCellNumbers();

  ProgramData slow = picture;
  cDIBSection slowSheet = WhiteSheet(slow, scale);
  ReferenceNumbering reference(slow, slowSheet, scale);
  reference.SetupCellNumbers();

  EXPECT_EQ(numbering.CellCounter(), reference.CellCounter);
  EXPECT_TRUE(numbering.PixelGrid() == reference.PixelGrid);
  EXPECT_TRUE(numbering.PixelMarks() == reference.PixelMarks);
  EXPECT_TRUE(fast.WorkFrame == slow.WorkFrame);
  EXPECT_TRUE(SamePixels(fastSheet, slowSheet));

  // The same numbering kept as marks and drawn in bands of rows gives the reference's sheet with
  // a one-pixel frame in the line colour.
  ProgramData marked = picture;
  SheetMarks marks(marked.WorkFrame.width(), marked.WorkFrame.height(), scale);
  CellNumbering markedNumbering(marked, {marks, scale}, progress);
  markedNumbering.SetupCellNumbers();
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
  ASSERT_EQ(marks.sheetWidth(), width);
  ASSERT_EQ(marks.sheetHeight(), height);
  int different = 0;
  constexpr int kRows = 7;  // bands starting on and between the canvas rows
  for (int top = 0; top < height; top += kRows) {
    cDIBSection band;
    ASSERT_TRUE(band.CreateWhite(width, std::min(kRows, height - top)));
    marks.draw(band, top, slow.SheetLineColor);
    for (int y = 0; y < band.Height(); ++y) {
      for (int x = 0; x < width; ++x) different += band.pixel(x, y) != slowSheet.pixel(x, top + y);
    }
  }
  EXPECT_EQ(different, 0);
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

TEST(NumberingValues, FollowTheStippleSize) {
  EXPECT_EQ(NumberSpacing(8), 600);
  EXPECT_EQ(NumberSpacing(6), 800);
  EXPECT_EQ(NumberSpacing(4), 1000);
  EXPECT_EQ(SymbolAnchorOffset(4).a, 1);
  EXPECT_EQ(SymbolAnchorOffset(4).b, 2);
  EXPECT_EQ(SymbolAnchorOffset(6).a, 2);
  EXPECT_EQ(SymbolAnchorOffset(8).b, 3);
}

TEST(FindNearestStipple, MatchesTheWholeGridSearchOnEveryPixel) {
  for (const int size : {4, 6, 8}) {
    const ProgramData data = PictureData(size, 5, 4, 1);
    for (int y = 0; y <= data.WorkFrame.height(); ++y) {
      for (int x = 0; x <= data.WorkFrame.width(); ++x) {
        EXPECT_EQ(FindNearestStipple(data, x, y), ReferenceNearestStipple(data, x, y))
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

// A 6 x 4 stipple picture at Easy (48 x 32 pixels) recorded in paint 1, to carve areas into.
struct EasyPicture {
  EasyPicture() : data(PictureData(8, 6, 4, 3)) {
    RecordPaint(data, 1, 1, 49, 33, 1);
    sheet = WhiteSheet(data, 2);
  }
  void number() {
    SilentProgress progress;
    CellNumbering numbering(data, {sheet, 2}, progress);
    numbering.SetupCellNumbers();
    areas = numbering.CellCounter() - 1;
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
  cDIBSection sheet;
  std::int32_t areas = 0;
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

TEST(CellNumbering, AnchorsASmallAreasSymbolOnTheStippleOfItsFirstJoiningPixel) {
  EasyPicture picture;
  picture.data.symbols.SymbolTable[1].points.clear();
  // Seed (15, 20), its right neighbour (16, 20) joins first; that pixel is in stipple (2, 3)
  // with centre (13, 21), so the symbol's origin is at (2 * (13 - 2), 2 * (21 - 3)).
  RecordPaint(picture.data, 15, 20, 19, 22, 2);
  picture.number();
  EXPECT_TRUE(picture.symbolAt(2, 22, 36));
  EXPECT_EQ(picture.symbolPixels(),
            static_cast<int>(picture.data.symbols.SymbolTable[2].points.size()));
}

TEST(CellNumbering, UsesThePixelBelowTheSeedWhenItsRightNeighbourHasAnotherPaint) {
  EasyPicture picture;
  picture.data.symbols.SymbolTable[1].points.clear();
  RecordPaint(picture.data, 40, 6, 41, 9, 2);  // a column: seed (40, 6), then (40, 7)
  picture.number();
  // (40, 7) lies in stipple (5, 1), centre (37, 5).
  EXPECT_TRUE(picture.symbolAt(2, 2 * 35, 2 * 2));
}

TEST(CellNumbering, GivesNoSymbolWhenTheFirstJoiningPixelIsInTheLastColumn) {
  EasyPicture picture;
  picture.data.symbols.SymbolTable[1].points.clear();
  RecordPaint(picture.data, 47, 12, 49, 13, 2);  // seed (47, 12), then (48, 12): last column
  picture.number();
  EXPECT_EQ(picture.symbolPixels(), 0);
  EXPECT_TRUE(picture.marks(48, 12).Marked);
}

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
