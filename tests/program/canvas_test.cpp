/*
 * Checks that reading outside a canvas gives -1 and writing there changes nothing, and that GetRgb
 * turns such a reading into a red of 255.
 */
#include "program/canvas.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(Canvas, ReadsOutsideAsMinusOneAndIgnoresWritesThere) {
  Canvas canvas(3, 2, RGB(1, 2, 3));
  EXPECT_EQ(canvas.pixel(0, 0), RGB(1, 2, 3));
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) {
    EXPECT_EQ(canvas.pixel(x, y), -1) << x << "," << y;
    canvas.setPixel(x, y, kWhite);
  }
  EXPECT_EQ(canvas, Canvas(3, 2, RGB(1, 2, 3)));
  EXPECT_EQ(GetRgb(canvas.pixel(5, 5)).red, 255);
}

}  // namespace
}  // namespace tessaro
