/*
 * Draws stipples on a small canvas and compares the resulting pixels with expected shapes.
 * CanvasData sets up the state that the drawing calls read and write, and Block reads one
 * stipple's square back as text rows, so that a failed comparison prints the shape. Most checks
 * look at two things together: the colour in WorkFrame and the paint number in PixelPaintMap. No
 * test relies on data left by another, since each builds its own ProgramData.
 */
#include "stipple/stipple_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessaro {
namespace {

const ColorValue kBackground = RGB(9, 9, 9);
const ColorValue kPaint = RGB(200, 40, 0);

// A 30 x 30 canvas and paint map, with PaintColors(3) in kPaint.
ProgramData CanvasData(int size) {
  ProgramData data;
  data.StippleSize = size;
  data.HalfStippleSize = size / 2;
  data.WorkFrame.resize(30, 30, kBackground);
  data.PixelPaintMap.reallocate(30, 30);
  // The map is indexed 0 to 30 inclusive, one further than the canvas, whose pixels end at 29. The
  // filler 9 differs from paint 3, so a recorded pixel stands out.
  for (int y = 0; y <= 30; ++y) {
    for (int x = 0; x <= 30; ++x) data.PixelPaintMap(x, y) = 9;
  }
  data.PaintColors.reallocate(3);
  // Blue is not set: kPaint has blue 0, so the tests need it to be 0 here as well.
  data.PaintColors[3].Red = 200;
  data.PaintColors[3].Green = 40;
  return data;
}

// The block of the stipple centred on (X, Y) as rows of '#' (drawn) and '.'.
std::vector<std::string> Block(const ProgramData& data, int X, int Y) {
  const int size = data.StippleSize;
  const int half = data.HalfStippleSize;
  std::vector<std::string> rows;
  for (int r = 0; r < size; ++r) {
    std::string row;
    for (int k = 0; k < size; ++k) {
      // The centre lies just right of and below the middle: size 6 at X = 10 covers columns 7 to
      // 12, three to the left and two to the right.
      row += data.WorkFrame.pixel(X - half + k, Y - half + r) == kPaint ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

using Shape = std::vector<std::string>;

TEST(StippleRender, DrawsTheDescribedDotShapes) {
  // Only size 8 has different round and square shapes; sizes 6 and 4 lose their corners either
  // way.
  const struct {
    int size;
    bool round;
    Shape shape;
  } cases[] = {
      {8,
       true,
       {"..####..", ".######.", "########", "########", "########", "########", ".######.",
        "..####.."}},
      {8, false, Shape(8, "########")},
      {6, true, {".####.", "######", "######", "######", "######", ".####."}},
      {6, false, {".####.", "######", "######", "######", "######", ".####."}},
      {4, true, {".##.", "####", "####", ".##."}},
      {4, false, {".##.", "####", "####", ".##."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << (c.round ? " round" : " square"));
    ProgramData data = CanvasData(c.size);
    SilentProgress progress;
    DrawOneStipple(data, 10, 10, 3, true, c.round, progress);
    EXPECT_EQ(Block(data, 10, 10), c.shape);
    // Recorded exactly where drawn; nothing outside the block changed.
    int drawn = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 30; ++x) {
        const bool painted = data.WorkFrame.pixel(x, y) == kPaint;
        drawn += painted;
        // The assertion ends the test at the first wrong pixel instead of reporting up to 900 of
        // them.
        ASSERT_EQ(data.PixelPaintMap(x, y), painted ? 3 : 9) << x << "," << y;
        if (!painted) {
          ASSERT_EQ(data.WorkFrame.pixel(x, y), kBackground);
        }
      }
    }
    // The count comes from the expected shape, so equal totals rule out painted pixels outside the
    // block.
    int expected = 0;
    for (const std::string& row : c.shape)
      expected += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(drawn, expected);
  }
}

TEST(StippleRender, NeverDrawsColumnOrRowZeroNorBeyondTheCanvas) {
  for (int size : {8, 6, 4}) {
    ProgramData data = CanvasData(size);
    const int half = size / 2;
    SilentProgress progress;
    // Blocks starting at column and row 0, and blocks running over the right and lower edges.
    DrawOneStipple(data, half, half, 3, true, false, progress);
    // At size 8 this block spans 25 to 32, so columns and rows 30 to 32 fall off the canvas.
    DrawOneStipple(data, 29, 29, 3, true, false, progress);
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(data.WorkFrame.pixel(0, i), kBackground);
      EXPECT_EQ(data.WorkFrame.pixel(i, 0), kBackground);
      EXPECT_EQ(data.PixelPaintMap(0, i), 9);
    }
    // Clipping takes away row and column 0 only; the next pixel inwards is still painted.
    EXPECT_EQ(data.WorkFrame.pixel(1, 1), kPaint);
    EXPECT_EQ(data.WorkFrame.pixel(29, 29), kPaint);
    // The map has an entry here although the canvas has no such pixel, so a missing bounds check
    // would show up as a 3.
    EXPECT_EQ(data.PixelPaintMap(30, 30), 9);
  }
}

TEST(StippleRender, OtherSizesDrawNothing) {
  ProgramData data = CanvasData(5);
  const Canvas before = data.WorkFrame;
  SilentProgress progress;
  DrawOneStipple(data, 10, 10, 3, true, false, progress);
  EXPECT_EQ(data.WorkFrame, before);
}

TEST(StippleRender, ColourStipplesRecordNothing) {
  ProgramData data = CanvasData(6);
  data.StippleGrid.reallocate(1, 1);
  // The cell is centred on (4, 4), so its block covers 1 to 6. The colour is passed separately,
  // and the cell's paint 3 must not reach the map.
  data.StippleGrid(1, 1) = StippleCell{3, 4, 4, 0};
  SilentProgress progress;
  DrawColorStipple(data, 1, 1, kPaint, progress);
  EXPECT_EQ(Block(data, 4, 4), (Shape{".####.", "######", "######", "######", "######", ".####."}));
  EXPECT_EQ(data.PixelPaintMap(4, 4), 9);
}

TEST(StippleRender, TheRedrawnPictureAtMediumKeepsTheBlockCornersBlack) {
  ProgramData data = CanvasData(6);
  data.GridColumns = 2;
  data.GridRows = 2;
  data.StippleGrid.reallocate(2, 2);
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 2; ++column) {
      // Grid indices start at 1. The centres are 6 * 1 - 2 = 4 and 6 * 2 - 2 = 10, giving
      // adjoining blocks 1 to 6 and 7 to 12, whose diagonal corners are tested below.
      data.StippleGrid(column, row) = StippleCell{3, static_cast<std::int16_t>(6 * column - 2),
                                                  static_cast<std::int16_t>(6 * row - 2), 0};
    }
  }
  // The dots leave their corners untouched, so the black seen there later comes from this erase.
  EraseToColor(data, kBlack);
  EXPECT_EQ(data.WorkFrame, Canvas(30, 30, kBlack));
  SilentProgress progress;
  DrawStipplePicture(data, progress);
  for (int corner : {1, 6, 7, 12}) {
    EXPECT_EQ(data.WorkFrame.pixel(corner, corner), kBlack) << corner;
  }
  EXPECT_EQ(data.WorkFrame.pixel(3, 3), kPaint);
  EXPECT_EQ(data.StippleFrame, data.WorkFrame);
}

}  // namespace
}  // namespace tessaro
