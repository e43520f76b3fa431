/*
 * Checks how Canvas draws rectangles, ellipses, horizontal spans and scaled pictures, and how it
 * copies, by comparing pixels. Rectangles and spans are mostly compared as text through Picture,
 * which tells outline, fill and background apart by three distinct colours. Scaled drawing of
 * random pictures is compared with LiteralBoxFilter, a reference that computes one target pixel at
 * a time, and has to match it exactly. The random generators have fixed seeds, so a failure
 * repeats with the same pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "program/canvas.h"

namespace tessaro {
namespace {

constexpr ColorValue kOutline = RGB(200, 0, 0);
constexpr ColorValue kFill = RGB(0, 0, 200);
constexpr ColorValue kBackground = RGB(1, 1, 1);

// The canvas as rows of characters: 'o' outline, 'f' fill, '.' background, '?' anything else.
std::vector<std::string> Picture(const Canvas& canvas) {
  std::vector<std::string> rows;
  for (int y = 0; y < canvas.height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.width(); ++x) {
      const ColorValue c = canvas.pixel(x, y);
      row += c == kOutline ? 'o' : c == kFill ? 'f' : c == kBackground ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

Canvas ShapeCanvas(int width, int height, Canvas::FillStyle style) {
  Canvas canvas(width, height, kBackground);
  canvas.outlineColor = kOutline;
  canvas.fillColor = kFill;
  canvas.fillStyle = style;
  return canvas;
}

TEST(CanvasShapes, RectangleCoversTheHalfOpenAreaWithABorder) {
  Canvas canvas = ShapeCanvas(7, 6, Canvas::FillStyle::Solid);
  // The second corner is exclusive: x runs from 1 to 5 and y from 1 to 4, so the border lies in
  // columns 1 and 5 and rows 1 and 4.
  canvas.rectangle(1, 1, 6, 5);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{".......",  //
                                                       ".ooooo.",  //
                                                       ".offfo.",  //
                                                       ".offfo.",  //
                                                       ".ooooo.",  //
                                                       "......."}));
  Canvas swapped = ShapeCanvas(7, 6, Canvas::FillStyle::Solid);
  // Both axes run backwards here, and the larger coordinate must still be the exclusive one.
  swapped.rectangle(6, 5, 1, 1);
  EXPECT_EQ(swapped, canvas);
}

TEST(CanvasShapes, RectangleWithoutFillDrawsOnlyTheBorder) {
  Canvas canvas = ShapeCanvas(6, 5, Canvas::FillStyle::None);
  canvas.rectangle(0, 0, 5, 4);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"ooooo.",  //
                                                       "o...o.",  //
                                                       "o...o.",  //
                                                       "ooooo.",  //
                                                       "......"}));
}

TEST(CanvasShapes, SmallAndClippedRectangles) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::string> picture;
  };
  // In the last case x and y run from -3 to 1, so only the right and bottom borders and one fill
  // pixel at (0, 0) are visible. Clipping must not move the border to the canvas edge.
  const std::vector<Case> cases = {
      {1, 1, 2, 2, {"....", ".o..", "...."}},    // one pixel
      {0, 1, 4, 2, {"....", "oooo", "...."}},    // one row
      {2, 0, 2, 3, {"....", "....", "...."}},    // empty area
      {-3, -3, 2, 2, {"fo..", "oo..", "...."}},  // mostly outside
  };
  for (const Case& c : cases) {
    Canvas canvas = ShapeCanvas(4, 3, Canvas::FillStyle::Solid);
    canvas.rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Picture(canvas), c.picture) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST(CanvasShapes, EllipseStaysInsideItsBoxAndTouchesEverySide) {
  // The mirror check below pairs columns whose sum is x1 + x2 - 1. In the first box that is 13, so
  // column 2 goes with column 11, the last one inside.
  for (const auto& [x1, y1, x2, y2] : {std::array{2, 3, 12, 9}, {1, 1, 9, 9}, {4, 2, 8, 13}}) {
    Canvas canvas = ShapeCanvas(16, 16, Canvas::FillStyle::Solid);
    canvas.ellipse(x1, y1, x2, y2);
    // These start values lie beyond the canvas's 0 to 15, so the first drawn pixel replaces them;
    // if nothing is drawn they remain and the comparisons with the box fail.
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (canvas.pixel(x, y) == kBackground) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // Left-right mirror image inside the box.
        EXPECT_EQ(canvas.pixel(x, y), canvas.pixel(x1 + x2 - 1 - x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(left, x1);
    EXPECT_EQ(right, x2 - 1);
    EXPECT_EQ(top, y1);
    EXPECT_EQ(bottom, y2 - 1);
    EXPECT_EQ(canvas.pixel((x1 + x2) / 2, (y1 + y2) / 2), kFill);
    EXPECT_EQ(canvas.pixel(x1, y1), kBackground);  // the corners stay outside

    Canvas outline = ShapeCanvas(16, 16, Canvas::FillStyle::None);
    outline.ellipse(x1, y1, x2, y2);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const ColorValue filled = canvas.pixel(x, y);
        // Where the solid ellipse has fill, the unfilled one must show background; elsewhere both
        // must agree, so the fill style cannot change the course of the outline.
        EXPECT_EQ(outline.pixel(x, y), filled == kFill ? kBackground : filled) << x << "," << y;
      }
    }
  }
}

TEST(CanvasShapes, DrawingTwiceInExclusiveOrRestoresThePicture) {
  std::mt19937 random(7);
  Canvas canvas(20, 15);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 20; ++x)
      canvas.setPixel(x, y, static_cast<ColorValue>(random() & 0xFFFFFF));
  }
  const Canvas original = canvas;
  canvas.drawMode = Canvas::DrawMode::Xor;
  canvas.outlineColor = RGB(255, 255, 255);
  canvas.fillColor = RGB(0, 255, 0);
  canvas.rectangle(-2, 3, 12, 20);
  canvas.ellipse(5, 1, 19, 11);
  // Without this check, drawing nothing at all would pass the comparison after the second round.
  EXPECT_NE(canvas, original);
  canvas.ellipse(5, 1, 19, 11);
  canvas.rectangle(-2, 3, 12, 20);
  EXPECT_EQ(canvas, original);
  // The first drawing changed each pixel it covered by the drawing colour.
  canvas.rectangle(0, 0, 1, 1);
  // All sides of a 1 x 1 rectangle fall on one pixel, which must be combined just once: a second
  // exclusive-or with the same colour would undo the first.
  EXPECT_EQ(canvas.pixel(0, 0), original.pixel(0, 0) ^ RGB(255, 255, 255));
}

TEST(CanvasShapes, HorizontalSpanSetsTheClippedRunInEitherMode) {
  struct Case {
    int x1, x2, y;
    const char* row;  // row 1 afterwards
  };
  // Both ends of a span are included, unlike a rectangle's right edge: 1 to 3 sets three pixels.
  // An end before the start, or a row outside 0 and 1, sets nothing.
  const Case cases[] = {{1, 3, 1, ".fff.."}, {-2, 1, 1, "ff...."}, {4, 9, 1, "....ff"},
                        {3, 2, 1, "......"}, {0, 5, -1, "......"}, {0, 5, 2, "......"}};
  for (const Case& c : cases) {
    Canvas canvas(6, 2, kBackground);
    canvas.horizontalSpan(c.x1, c.x2, c.y, kFill);
    EXPECT_EQ(Picture(canvas)[1], c.row) << c.x1 << ".." << c.x2 << " row " << c.y;
  }
  Canvas xored(6, 1, kBackground);
  xored.drawMode = Canvas::DrawMode::Xor;
  xored.horizontalSpan(1, 4, 0, kFill);
  // The spans cover 1 to 4 and 3 to 5. Pixel 3 lies in both and returns to the background, while 2
  // and 5 are changed once.
  xored.horizontalSpan(3, 5, 0, kFill);
  EXPECT_EQ(xored.pixel(2, 0), kBackground ^ kFill);
  EXPECT_EQ(xored.pixel(3, 0), kBackground);
  EXPECT_EQ(xored.pixel(5, 0), kBackground ^ kFill);
  EXPECT_EQ(xored.pixel(0, 0), kBackground);
}

// The box filter written out pixel by pixel in single precision: each target pixel t of an axis
// covers source coordinates [t s, t s + s) with s = source / target size; a source pixel weighs
// its covered length divided by the sum of the covered lengths. The covered rows are summed
// first, for each covered column, then the columns.
ColorValue LiteralBoxFilter(const Canvas& picture, int width, int height, int tx, int ty) {
  // Gives the source pixels that target pixel t covers along one axis, with weights that add up to
  // 1 apart from rounding. For source 3, target 2 and t = 1 the scale is 1.5 and the range 1.5 to
  // 3: pixel 1 is covered by 0.5 and pixel 2 by 1, so the weights are 1/3 and 2/3.
  const auto taps = [](int source, int target, int t) {
    const double scale = static_cast<double>(source) / target;
    const double s0 = t * scale;
    std::vector<std::pair<int, float>> weights;
    double total = 0;
    // Starts at the pixel that contains s0. The test against source keeps p inside the picture
    // should s0 + scale round to slightly more than the source size.
    for (int p = static_cast<int>(s0); p < source && p < s0 + scale; ++p) {
      const double w = std::min<double>(p + 1, s0 + scale) - std::max<double>(p, s0);
      weights.emplace_back(p, static_cast<float>(w));
      total += w;
    }
    // The division is done in float. The tests demand equal pixels, so another precision or order
    // of operations can tip a value near a half the other way.
    for (auto& weight : weights) weight.second /= static_cast<float>(total);
    return weights;
  };
  float sum[3] = {0, 0, 0};
  for (const auto& [column, wx] : taps(picture.width(), width, tx)) {
    float rowSum[3] = {0, 0, 0};
    for (const auto& [row, wy] : taps(picture.height(), height, ty)) {
      const RgbComponents c = GetRgb(picture.pixel(column, row));
      rowSum[0] += wy * static_cast<float>(c.red);
      rowSum[1] += wy * static_cast<float>(c.green);
      rowSum[2] += wy * static_cast<float>(c.blue);
    }
    for (int k = 0; k < 3; ++k) sum[k] += wx * rowSum[k];
  }
  const auto component = [](float v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
  };
  return RGB(component(sum[0]), component(sum[1]), component(sum[2]));
}

TEST(CanvasShapes, DrawScaledOfLargePicturesMatchesTheFilterPixelByPixel) {
  // Large enough to be filtered on several threads; shrinking and enlarging.
  std::mt19937 random(5);
  Canvas photo(731, 487);
  for (int y = 0; y < photo.height(); ++y) {
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, random() & 0xFFFFFF);
  }
  for (const auto& [width, height] : {std::pair{523, 311}, std::pair{997, 703}}) {
    Canvas target(width, height, kBackground);
    target.drawScaled(photo, 0, 0, width, height);
    // Mismatches are counted, so a wrong filter gives one failure per size and not up to 700,891
    // messages for 997 x 703.
    int different = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        different += target.pixel(x, y) != LiteralBoxFilter(photo, width, height, x, y);
      }
    }
    EXPECT_EQ(different, 0) << width << " x " << height;
  }
}

// Enlarged pictures take one or two source columns per pixel; drawn partly off the canvas and in
// exclusive-or mode as well, and at the proportion of a 768 x 512 photo fitted to 960 x 640.
TEST(CanvasShapes, DrawScaledEnlargingClippedOrExclusiveMatchesTheFilter) {
  std::mt19937 random(9);
  struct Case {
    int sourceWidth, sourceHeight, width, height, x, y;
    Canvas::DrawMode mode;
  };
  const Case cases[] = {{768, 512, 960, 640, 0, 0, Canvas::DrawMode::Copy},
                        {97, 61, 401, 233, -37, -11, Canvas::DrawMode::Copy},
                        {97, 61, 300, 200, 13, 7, Canvas::DrawMode::Xor},
                        {300, 40, 300, 90, 0, 0, Canvas::DrawMode::Xor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Canvas photo(c.sourceWidth, c.sourceHeight);
    for (int y = 0; y < photo.height(); ++y) {
      for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, random() & 0xFFFFFF);
    }
    Canvas target(320, 240, kBackground);
    // The first two cases are wider than 320 and get a canvas of the picture's size. The second,
    // at (-37, -11), loses its left and top parts there and leaves columns from 364 and rows from
    // 222 as background.
    if (c.width > target.width()) target = Canvas(c.width, c.height, kBackground);
    target.drawMode = c.mode;
    target.drawScaled(photo, c.x, c.y, c.width, c.height);
    int different = 0;
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        const int tx = x - c.x;
        const int ty = y - c.y;
        const bool covered = tx >= 0 && ty >= 0 && tx < c.width && ty < c.height;
        ColorValue expected = kBackground;
        if (covered) {
          const ColorValue filtered = LiteralBoxFilter(photo, c.width, c.height, tx, ty);
          expected = c.mode == Canvas::DrawMode::Xor ? kBackground ^ filtered : filtered;
        }
        different += target.pixel(x, y) != expected;
      }
    }
    EXPECT_EQ(different, 0);
  }
}

TEST(CanvasShapes, DrawScaledAveragesTheCoveredPixels) {
  Canvas checker(2, 2);
  checker.setPixel(0, 0, RGB(10, 20, 30));
  checker.setPixel(1, 1, RGB(10, 20, 30));
  checker.setPixel(1, 0, RGB(50, 100, 70));
  checker.setPixel(0, 1, RGB(50, 100, 70));
  Canvas target(3, 3, kBackground);
  target.drawScaled(checker, 1, 2, 1, 1);
  // The whole 2 x 2 picture falls on one pixel and each source pixel weighs a quarter: red is (10
  // + 50 + 50 + 10) / 4 = 30.
  EXPECT_EQ(target.pixel(1, 2), RGB(30, 60, 50));
  target.setPixel(1, 2, kBackground);
  EXPECT_EQ(target, Canvas(3, 3, kBackground));  // nothing else changed

  // Enlarging repeats each pixel; the part beyond the target is dropped.
  Canvas enlarged(5, 5, kBackground);
  enlarged.drawScaled(checker, 1, 1, 4, 4);
  for (int y = 1; y < 5; ++y) {
    for (int x = 1; x < 5; ++x) {
      EXPECT_EQ(enlarged.pixel(x, y), checker.pixel((x - 1) / 2, (y - 1) / 2)) << x << "," << y;
    }
  }
  Canvas clipped(2, 2, kBackground);
  // Canvas pixel (0, 0) shows pixel (1, 1) of the enlarged picture, which repeats source pixel (0,
  // 0); canvas pixel (1, 1) shows (2, 2), from source pixel (1, 1).
  clipped.drawScaled(checker, -1, -1, 4, 4);
  EXPECT_EQ(clipped.pixel(0, 0), checker.pixel(0, 0));
  EXPECT_EQ(clipped.pixel(1, 1), checker.pixel(1, 1));
}

TEST(CanvasShapes, CopyFromTakesSizeAndPixelsAndStaysIndependent) {
  Canvas source(4, 2, RGB(3, 4, 5));
  source.setPixel(3, 1, kWhite);
  Canvas target(9, 9, kBackground);
  // The target shrinks from 9 x 9 to 4 x 2, so column 4, inside before the copy, is outside
  // afterwards.
  target.copyFrom(source);
  EXPECT_EQ(target, source);
  source.setPixel(0, 0, kBlack);
  EXPECT_EQ(target.pixel(0, 0), RGB(3, 4, 5));
  EXPECT_EQ(target.pixel(3, 1), kWhite);
  EXPECT_EQ(target.pixel(4, 1), kOutsideCanvas);
}

}  // namespace
}  // namespace tessaro
