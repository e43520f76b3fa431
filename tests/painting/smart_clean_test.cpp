#include "painting/smart_clean.h"

#include <gtest/gtest.h>

#include <random>

#include "painting/reference_paint_run.h"
#include "painting/stipple_picture_fixture.h"

namespace tessaro {
namespace {

using testing::DigitRows;
using testing::SetUpStipplePicture;
using testing::TestPalette;

// The stipple picture on an all-black canvas with an all-zero PixelPaintMap, then cleaned.
ProgramData CleanedBlackPicture(int stippleSize, const std::vector<std::string>& rows) {
  ProgramData data;
  SetUpStipplePicture(data, stippleSize, DigitRows(rows), TestPalette(3));
  EraseToColor(data, kBlack);
  data.PixelPaintMap.reallocate(data.WorkWidth, data.WorkHeight);
  switch (stippleSize) {
    case 4: SmartClean4(data); break;
    case 6: SmartClean6(data); break;
    case 8: SmartClean8(data); break;
  }
  return data;
}

void ExpectPaintAt(const ProgramData& data, int x, int y, int paint) {
  EXPECT_EQ(data.WorkFrame.pixel(x, y), data.PaintColors[paint].color()) << x << "," << y;
  EXPECT_EQ(data.PixelPaintMap(x, y), paint) << x << "," << y;
}

TEST(ColorPset, FillsOnlyBlackPixelsInsideTheCanvas) {
  ProgramData data;
  SetUpStipplePicture(data, 4, DigitRows({"11", "11"}), TestPalette(2));
  data.WorkFrame.fill(kBlack);
  data.WorkFrame.setPixel(3, 3, RGB(0, 0, 1));
  data.PixelPaintMap(3, 3) = 1;
  ColorPset(data, 2, 2, RGB(9, 9, 9), 2);
  ColorPset(data, 3, 3, RGB(9, 9, 9), 2);
  ColorPset(data, -1, 8, RGB(9, 9, 9), 2);
  EXPECT_EQ(data.WorkFrame.pixel(2, 2), RGB(9, 9, 9));
  EXPECT_EQ(data.PixelPaintMap(2, 2), 2);
  EXPECT_EQ(data.WorkFrame.pixel(3, 3), RGB(0, 0, 1));
  EXPECT_EQ(data.PixelPaintMap(3, 3), 1);
}

// The upper-left corner of stipple (2, 2), own paint 2, takes the paint its left and upper
// neighbours share, else its own.
TEST(SmartClean, CornerTakesThePaintItsTwoEdgeNeighboursShare) {
  struct Case {
    std::vector<std::string> rows;
    int expected;
  } cases[] = {
      {{"111", "121", "111"}, 1},
      {{"131", "121", "111"}, 2},
      {{"111", "321", "111"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0] + "/" + c.rows[1]);
    const ProgramData data = CleanedBlackPicture(6, c.rows);
    const StippleCell& stipple = data.StippleGrid(2, 2);
    for (auto [dx, dy] : {std::pair{-3, -3}, {-2, -3}, {-3, -2}}) {
      ExpectPaintAt(data, stipple.X + dx, stipple.Y + dy, c.expected);
    }
  }
}

// The right and lower neighbours count only up to the column and row before the last: for
// stipple (2, 2) of a three-wide grid, the right neighbour is replaced by its own paint.
TEST(SmartClean, ColumnAndRowBeforeTheLastUseTheirOwnPaintOnTheFarSide) {
  struct Case {
    std::vector<std::string> rows;
    int upperRight;
    int lowerLeft;
  } cases[] = {
      {{"111", "121", "111"}, 2, 2},
      {{"1111", "1211", "1111", "1111"}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.size());
    const ProgramData data = CleanedBlackPicture(4, c.rows);
    const StippleCell& stipple = data.StippleGrid(2, 2);
    ExpectPaintAt(data, stipple.X + 1, stipple.Y - 2, c.upperRight);
    ExpectPaintAt(data, stipple.X - 2, stipple.Y + 1, c.lowerLeft);
  }
}

TEST(SmartClean, AtSizeEightTheOwnSetKeepsTheOwnPaintBesideASharedNeighbourPaint) {
  const ProgramData data = CleanedBlackPicture(8, {"111", "121", "111"});
  const StippleCell& stipple = data.StippleGrid(2, 2);
  ExpectPaintAt(data, stipple.X - 4, stipple.Y - 4, 1);
  ExpectPaintAt(data, stipple.X - 2, stipple.Y - 4, 2);
  ExpectPaintAt(data, stipple.X - 4, stipple.Y - 2, 2);
}

TEST(SmartClean, FirstRowAndFirstColumnCornersTakeTheOwnPaint) {
  const ProgramData data = CleanedBlackPicture(6, {"23", "33"});
  const StippleCell& first = data.StippleGrid(1, 1);
  ExpectPaintAt(data, first.X - 3, first.Y - 3, 2);
  ExpectPaintAt(data, first.X + 2, first.Y + 2, 2);  // (2, 1) and (1, 2) are the last column/row
}

TEST(SmartClean, NeverChangesAPixelThatIsNotBlack) {
  ProgramData data;
  SetUpStipplePicture(data, 4, DigitRows({"111", "121", "111"}), TestPalette(2));
  const Canvas before = data.WorkFrame;
  const PaintMap mapBefore = data.PixelPaintMap;
  data.WorkFrame.fill(RGB(1, 1, 1));
  SmartClean4(data);
  EXPECT_EQ(data.WorkFrame, Canvas(before.width(), before.height(), RGB(1, 1, 1)));
  EXPECT_EQ(data.PixelPaintMap, mapBefore);
}

// Random grids on a canvas of black pixels and of the dots' colours: every corner pixel the
// documented tables name, and only those, is filled as the literal clean-up fills it.
TEST(SmartClean, FillsTheDocumentedCornerPixelsOnRandomGrids) {
  std::mt19937 random(4417);
  for (int round = 0; round < 60; ++round) {
    const auto [size, columns, rows, paintCount] = testing::DrawRandomRound(random, round, 9, 8, 4);
    SCOPED_TRACE("round " + std::to_string(round));
    ProgramData fast;
    SetUpStipplePicture(fast, size,
                        testing::RandomPaintRows(random, columns, rows, paintCount, 0.5),
                        TestPalette(paintCount));
    if (round % 2 == 0) EraseToColor(fast, kBlack);
    ProgramData literal = fast;
    switch (size) {
      case 4: SmartClean4(fast); break;
      case 6: SmartClean6(fast); break;
      case 8: SmartClean8(fast); break;
    }
    reference::SmartClean(literal);
    ASSERT_EQ(fast.WorkFrame, literal.WorkFrame);
    ASSERT_EQ(fast.PixelPaintMap, literal.PixelPaintMap);
  }
}

}  // namespace
}  // namespace tessaro
