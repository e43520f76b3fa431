/*
 * Paints areas of small digit pictures and reads back the canvas and, in most tests, the paint map
 * to see which pixels changed. PictureWithArea enters one area by hand on a black canvas, so
 * MoveSpot and PaintOneCell can run without the marking phase and the colour found there comes
 * from the call under test. The loner and small-spot tests build their own pictures, because they
 * start from stale flags or partly covered blocks. Smears are also compared with the reference
 * procedure, drawn on a copy of the same picture.
 */
#include "painting/cell_painting.h"

#include <gtest/gtest.h>

#include "painting/reference_paint_run.h"
#include "painting/stipple_picture_fixture.h"

namespace tessaro {
namespace {

using testing::DigitRows;
using testing::SetUpStipplePicture;
using testing::TestPalette;

// A stipple picture on a black canvas with one area of the given members, marked as the
// finding phase leaves them.
ProgramData PictureWithArea(int stippleSize, const std::vector<std::string>& rows,
                            const std::vector<GridPoint>& members) {
  ProgramData data;
  SetUpStipplePicture(data, stippleSize, DigitRows(rows), TestPalette(2));
  EraseToColor(data, kBlack);
  // Area numbers start at 1, so a single area needs a list of two entries.
  data.CellList.resize(2);
  CellRecord& area = data.CellList[1];
  area.Count = static_cast<std::int32_t>(members.size());
  // The paint is read from the first member, so the member list must not be empty and its stipples
  // should share one paint.
  area.Paint = data.StippleGrid(members.front().Column, members.front().Row).Paint;
  area.Members = members;
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      data.CellGrid(column, row).Marked = true;
    }
  }
  return data;
}

TEST(MoveSpot, CoversWhatItsDotsDrawnOneByOneCover) {
  for (int size : {4, 6, 8}) {
    for (int direction = 1; direction <= 8; ++direction) {
      // The corner stipple's smears run off the canvas and are clipped like single dots.
      for (GridPoint stipple : {GridPoint{2, 2}, GridPoint{1, 1}, GridPoint{3, 3}}) {
        SCOPED_TRACE("size " + std::to_string(size) + " direction " + std::to_string(direction));
        ProgramData fast;
        SetUpStipplePicture(fast, size, DigitRows({"122", "212", "221"}), TestPalette(2));
        ProgramData literal = fast;
        MoveSpot(fast, direction, stipple.Column, stipple.Row, 2);
        reference::MoveSpot(literal, direction, stipple.Column, stipple.Row, 2);
        EXPECT_EQ(fast.WorkFrame, literal.WorkFrame);
        EXPECT_EQ(fast.PixelPaintMap, literal.PixelPaintMap);
      }
    }
  }
}

TEST(MoveSpot, StopsShortOfTheNeighboursOwnDot) {
  ProgramData data = PictureWithArea(4, {"1111", "1221", "1111"}, {{2, 2}, {3, 2}});
  // Direction 4 smears to the right. From (2,2) it colours the centre of (3,2) but not the pixel
  // after it, which is left to that stipple's own painting.
  MoveSpot(data, 4, 2, 2, 2);
  const StippleCell& right = data.StippleGrid(3, 2);
  EXPECT_EQ(data.WorkFrame.pixel(right.X, right.Y), data.PaintColors[2].color());
  EXPECT_EQ(data.WorkFrame.pixel(right.X + 1, right.Y), kBlack);
}

TEST(PaintOneCell, TwoStipplesSideBySideFillTheGapFromBothSides) {
  ProgramData data = PictureWithArea(6, {"1111", "1221", "1111"}, {{2, 2}, {3, 2}});
  SilentProgress silent;
  PaintOneCell(data, 1, silent);
  const StippleCell& left = data.StippleGrid(2, 2);
  const StippleCell& right = data.StippleGrid(3, 2);
  // At size 6 the two centres are 6 pixels apart, so this range covers 12 pixels, the full width
  // of both stipples.
  for (int x = left.X - 3; x <= right.X + 2; ++x) {
    EXPECT_EQ(data.WorkFrame.pixel(x, left.Y), data.PaintColors[2].color()) << x;
    EXPECT_EQ(data.PixelPaintMap(x, left.Y), 2) << x;
  }
}

TEST(PaintOneCell, RowBeforeTheLastDoesNotSmearDownButTheLastRowSmearsUp) {
  ProgramData area = PictureWithArea(8, {"111", "121", "121"}, {{2, 2}, {2, 3}});
  SilentProgress silent;
  PaintOneCell(area, 1, silent);
  ProgramData upwardsOnly = PictureWithArea(8, {"111", "121", "121"}, {{2, 2}, {2, 3}});
  // Direction 2 smears upwards. This single smear from (2,3) is the whole expected picture, so a
  // downward smear from (2,2) that covered anything more would make the canvases differ.
  MoveSpot(upwardsOnly, 2, 2, 3, 2);
  EXPECT_EQ(area.WorkFrame, upwardsOnly.WorkFrame);
  EXPECT_EQ(area.PixelPaintMap, upwardsOnly.PixelPaintMap);
}

TEST(PaintOneCell, OneStippleAreaIsOnlyFlaggedALoner) {
  ProgramData data = PictureWithArea(6, {"111", "121", "111"}, {{2, 2}});
  const Canvas before = data.WorkFrame;
  SilentProgress silent;
  PaintOneCell(data, 1, silent);
  EXPECT_TRUE(data.CellGrid(2, 2).Loner);
  // An area of one stipple gets its flag and no paint here; RedrawLoners is what draws its dot.
  EXPECT_EQ(data.WorkFrame, before);
}

TEST(RedrawLoners, DrawsTheSquareOrTheRoundDotAndUpdatesTheLonerFlags) {
  ProgramData data;
  SetUpStipplePicture(data, 8, DigitRows({"11111", "12111", "11111", "11221", "11111"}),
                      TestPalette(2));
  data.CellGrid(3, 4).Loner = true;  // (3, 4) has a neighbour of its paint now
  SilentProgress silent;
  StipplesByPaint stipples(data);
  const StippleCell& loner = data.StippleGrid(2, 2);
  // At size 8 the square reaches 4 pixels left of and above the centre, so its corner pixel tells
  // the square from the round dot.
  const int corner[2] = {loner.X - 4, loner.Y - 4};  // outside the round dot
  for (bool round : {false, true}) {
    // Without a fresh black canvas the square of the first pass would still show at the corner in
    // the round pass.
    EraseToColor(data, kBlack);
    RedrawLoners(data, stipples, 2, round, silent);
    EXPECT_TRUE(data.CellGrid(2, 2).Loner);
    EXPECT_FALSE(data.CellGrid(3, 4).Loner);
    EXPECT_EQ(data.WorkFrame.pixel(loner.X, loner.Y), data.PaintColors[2].color());
    EXPECT_EQ(data.WorkFrame.pixel(corner[0], corner[1]),
              round ? kBlack : data.PaintColors[2].color());
    // The stipple that lost its loner flag is not drawn either, so its centre stays black.
    EXPECT_EQ(data.WorkFrame.pixel(data.StippleGrid(3, 4).X, data.StippleGrid(3, 4).Y), kBlack);
  }
}

TEST(FixSmallSpots, RedrawsAStippleShowingItsColourOnFewerPixelsThanTheThreshold) {
  for (const documented::LevelValues& level : documented::kLevels) {
    const int size = level.stippleSize;
    const int threshold = level.smallSpotThreshold;
    // The two counts sit on either side of the limit: exactly the threshold is left alone, one
    // pixel fewer is redrawn.
    for (int showing : {threshold, threshold - 1}) {
      SCOPED_TRACE("size " + std::to_string(size) + " showing " + std::to_string(showing));
      ProgramData data;
      SetUpStipplePicture(data, size, DigitRows({"111", "111", "111"}), TestPalette(2));
      data.WorkFrame.fill(data.PaintColors[1].color());
      // Cover the first pixels of the middle block, row by row, with another colour.
      const int blockX = 1 + size;
      const int blockY = 1 + size;
      GridPoint coveredInDot{-1, -1};
      // With size 4 and 6 pixels showing, n would run from 0 to 9, covering two full rows and two
      // pixels of the third.
      for (int n = 0; n < size * size - showing; ++n) {
        const int r = n / size;
        const int k = n % size;
        data.WorkFrame.setPixel(blockX + k, blockY + r, data.PaintColors[2].color());
        data.PixelPaintMap(blockX + k, blockY + r) = 2;
        // Remembers the last covered pixel inside the round dot, since a pixel outside it could
        // keep the covering colour even after a redraw.
        if (reference::InDot(size, r, k, true)) coveredInDot = {blockX + k, blockY + r};
      }
      // If no covered pixel lay in the dot, the checks below would read at -1, so the test stops
      // here.
      ASSERT_NE(coveredInDot.Column, -1);
      SilentProgress silent;
      FixSmallSpots(data, silent);
      const bool redrawn = showing < threshold;
      EXPECT_EQ(data.WorkFrame.pixel(coveredInDot.Column, coveredInDot.Row),
                data.PaintColors[redrawn ? 1 : 2].color());
      EXPECT_EQ(data.PixelPaintMap(coveredInDot.Column, coveredInDot.Row), redrawn ? 1 : 2);
    }
  }
}

}  // namespace
}  // namespace tessaro
