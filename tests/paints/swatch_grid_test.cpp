#include "paints/swatch_grid.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// The Paint Shop's canvas is 617 x 329 pixels.
TEST(SwatchGridTest, SwatchesShrinkOnlyWhenThePaintsNoLongerFit) {
  struct Case {
    int count, size;
  };
  // 17 pixels give 36 x 19 = 684 swatches. At 16, 39 x 21 cover 685, but 21 rows of 16 are 336
  // pixels, taller than 329, so the rows shrink to 15. At 2, 617 / 2 and 329 / 2 round half to
  // even to 308 x 164 = 50512 swatches, enough for the largest palette.
  const Case cases[] = {{0, 17}, {1, 17}, {684, 17}, {685, 15}, {32767, 2}};
  for (const Case& c : cases) EXPECT_EQ(FitSwatchSize(17, c.count, 617, 329), c.size) << c.count;
}

TEST(SwatchGridTest, DrawsOutlinedSwatchesRowByRowAndLeavesTheRest) {
  Palette paints;
  for (int i = 1; i <= 5; ++i) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(40 * i);
    paint.Blue = 9;
    paints.append(paint);
  }
  // A 50-pixel row holds two swatches of 17: a third would reach x = 51.
  Canvas canvas(50, 60, RGB(1, 2, 3));
  DrawSwatchGrid(canvas, paints, 17);
  const struct {
    int paint, x, y;
  } swatches[] = {{1, 0, 0}, {2, 17, 0}, {3, 0, 17}, {4, 17, 17}, {5, 0, 34}};
  for (const auto& s : swatches) {
    SCOPED_TRACE(s.paint);
    EXPECT_EQ(canvas.pixel(s.x, s.y), kWhite);
    EXPECT_EQ(canvas.pixel(s.x + 16, s.y + 16), kWhite);
    EXPECT_EQ(canvas.pixel(s.x + 1, s.y + 1), RGB(40 * s.paint, 0, 9));
    EXPECT_EQ(canvas.pixel(s.x + 15, s.y + 15), RGB(40 * s.paint, 0, 9));
  }
  EXPECT_EQ(canvas.pixel(34, 0), RGB(1, 2, 3));
  EXPECT_EQ(canvas.pixel(17, 34), RGB(1, 2, 3));
  EXPECT_EQ(canvas.pixel(0, 51), RGB(1, 2, 3));
}

// Each swatch holds its origin and the pixels up to one short of the next; between and after
// the swatches there is none.
TEST(SwatchGridTest, FindsTheSwatchUnderAPoint) {
  // Three swatches of 10 on a 25-pixel canvas: two in the first row, the third below.
  const std::vector<SwatchOrigin> origins = SwatchGridOrigins(3, 10, 25);
  struct Case {
    int x, y, slot;
  };
  const Case cases[] = {{0, 0, 1},  {9, 9, 1},  {10, 0, 2},  {19, 9, 2}, {0, 10, 3},
                        {9, 19, 3}, {20, 5, 0}, {10, 10, 0}, {0, 20, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(SwatchAt(origins, 10, c.x, c.y), c.slot) << c.x << "," << c.y;
  }
}

TEST(SwatchGridTest, DescribesAPaintByMakerNameAndPartNumber) {
  PaintRecord paint;
  paint.Mfg = "FolkArt Acrylic Colors";
  paint.ColorName = "Lipstick Red";
  paint.PartNumber = "437";
  EXPECT_EQ(SwatchDescription(paint), "FolkArt Acrylic Colors: Lipstick Red (437)");
  paint.PartNumber.clear();
  EXPECT_EQ(SwatchDescription(paint), "FolkArt Acrylic Colors: Lipstick Red");
}

}  // namespace
}  // namespace tessaro
