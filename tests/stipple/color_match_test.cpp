/*
 * Checks the search for the nearest paint by RGB distance and the sampling of a stipple's colour
 * from the work canvas. Small worked cases settle ties, an excluded paint, a missing candidate,
 * half-way averages and the canvas edge. Random cases then compare the search with a reference
 * search and the averages with single-precision sums written out in the test. Paints are numbered
 * from 1, which leaves 0 free to mean that none is excluded or, from PaintMatcher, that none was
 * found.
 */
#include "stipple/color_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "stipple/reference_conversion.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

PaintRecord Paint(int r, int g, int b) { return testing::MakePaint(r, g, b); }

// The order of the list is the numbering of the paints, the first one being paint 1, and ties are
// decided by that order.
Palette MakePalette(std::initializer_list<PaintRecord> paints) {
  Palette palette;
  for (const PaintRecord& p : paints) palette.append(p);
  return palette;
}

// Repacks the colour into the reference's own type. An exclude of 0 leaves every paint in the
// search, as no paint has that number.
int ReferenceColorMatch(const Palette& palette, RgbComponents color, int exclude) {
  return reference::ColorMatch(palette, {color.red, color.green, color.blue}, exclude);
}

TEST(ColorMatch, TiesGoToTheLaterPaint) {
  // (10, 0, 0) lies 10 from both paints; an exact colour twice goes to the second one.
  const Palette palette = MakePalette(
      {Paint(0, 0, 0), Paint(20, 0, 0), Paint(50, 50, 50), Paint(50, 50, 50), Paint(200, 0, 0)});
  const struct {
    RgbComponents target;
    int expected;
  } cases[] = {{{10, 0, 0}, 2}, {{50, 50, 50}, 4}, {{0, 0, 0}, 1}, {{255, 0, 0}, 5}};
  for (const auto& c : cases) {
    // ColorMatch overwrites the colour it is given with the paint it found, so it works on a copy
    // and c.target stays usable for the matcher. For (10, 0, 0) the copy ends with red 20, from
    // paint 2.
    RgbComponents color = c.target;
    int index = 0;
    ColorMatch(palette, color, index);
    EXPECT_EQ(index, c.expected);
    EXPECT_EQ(color.red, palette[c.expected].Red);
    EXPECT_EQ(PaintMatcher(palette).nearest(c.target), c.expected);
  }
}

TEST(ColorMatch, SkipsTheExcludedPaintAndChangesNothingWithoutACandidate) {
  const Palette palette = MakePalette({Paint(10, 10, 10), Paint(12, 12, 12)});
  RgbComponents color{12, 12, 12};
  int index = 0;
  // Paint 2 is an exact match but excluded, so the search has to settle for paint 1 and write its
  // components into color.
  ColorMatch(palette, color, index, 2);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(color.green, 10);

  // An empty palette, and one whose only paint is excluded.
  for (const Palette& p : {Palette(), MakePalette({Paint(1, 2, 3)})}) {
    color = {100, 110, 120};
    index = 9;
    // The count serves both palettes: it is 0 for the empty one, where nothing needs excluding,
    // and 1 for the other, which excludes its only paint. Index and colour must then keep the
    // values set above.
    ColorMatch(p, color, index, p.count());
    EXPECT_EQ(index, 9);
    EXPECT_EQ(color.red, 100);
    EXPECT_EQ(color.blue, 120);
  }
  // The matcher has no earlier index to leave alone, so it reports a missing candidate as 0.
  EXPECT_EQ(PaintMatcher(Palette()).nearest({1, 1, 1}), 0);
}

TEST(ColorMatch, ChoosesAsTheSinglePrecisionSearchOnRandomPalettes) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    // Narrow component ranges make equal distances and duplicate colours common.
    const int range = trial % 2 == 0 ? 8 : 256;
    // With a range of 8 there are only 512 possible colours for up to 300 paints, so the rule for
    // ties decides many of the queries.
    std::uniform_int_distribution<int> component(0, range - 1);
    std::uniform_int_distribution<int> size(1, 300);
    Palette palette;
    const int count = size(random);
    for (int i = 0; i < count; ++i) {
      palette.append(Paint(component(random), component(random), component(random)));
    }
    const PaintMatcher matcher(palette);
    // Starts at 0 so that searches with no exclusion are drawn as well.
    std::uniform_int_distribution<int> exclude(0, count);
    for (int query = 0; query < 200; ++query) {
      const RgbComponents target{component(random), component(random), component(random)};
      ASSERT_EQ(matcher.nearest(target), ReferenceColorMatch(palette, target, 0));
      const int skipped = exclude(random);
      RgbComponents color = target;
      // With one paint that is also skipped, ColorMatch leaves the index alone. Starting from 0
      // makes that outcome comparable with the reference's.
      int index = 0;
      ColorMatch(palette, color, index, skipped);
      ASSERT_EQ(index, ReferenceColorMatch(palette, target, skipped));
    }
  }
}

// A work canvas of size x size stipples' worth of pixels plus the unused column and row 0.
ProgramData WorkData(int stippleSize, int workWidth, int workHeight) {
  ProgramData data;
  data.StippleSize = stippleSize;
  data.HalfStippleSize = stippleSize / 2;
  data.WorkWidth = workWidth;
  data.WorkHeight = workHeight;
  // One column and one row more than the work size, so that x = WorkWidth and y = WorkHeight are
  // real pixels which a test can paint and then expect to be ignored.
  data.WorkFrame.resize(workWidth + 1, workHeight + 1, kWhite);
  return data;
}

TEST(SampleStippleColor, AveragesWithHalvesToEven) {
  // Equal numbers of two reds: 10.5 rounds down to 10, 11.5 up to 12.
  for (auto [low, expected] : {std::pair{10, 10}, {11, 12}}) {
    ProgramData data = WorkData(4, 8, 8);
    for (int y = 1; y <= 4; ++y) {
      // The parity of x + y splits the 16 pixels into two halves. With low = 10 the reds are 10
      // and 11 and average 10.5; with low = 11 they average 11.5.
      for (int x = 1; x <= 4; ++x) data.WorkFrame.setPixel(x, y, RGB(low + (x + y) % 2, 7, 0));
    }
    const RgbComponents c = SampleStippleColor(data, SampleMethod::Averaging, 1, 1);
    EXPECT_EQ(c.red, expected);
    EXPECT_EQ(c.green, 7);
  }
}

TEST(SampleStippleColor, AveragingLeavesOutPixelsFromTheWorkWidthAndHeightOn) {
  // The last block of a row starts at 5 and reaches x = 8 = WorkWidth, which is not read.
  ProgramData data = WorkData(4, 8, 8);
  for (int y = 0; y <= 8; ++y) data.WorkFrame.setPixel(8, y, RGB(0, 0, 0));
  for (int x = 0; x <= 8; ++x) data.WorkFrame.setPixel(x, 8, RGB(0, 0, 0));
  const RgbComponents c = SampleStippleColor(data, SampleMethod::Averaging, 5, 5);
  // Only the 3 x 3 white pixels from 5 to 7 count, in the sum and in the divisor. Taking in the 7
  // black ones would give 255 * 9 / 16, about 143.
  EXPECT_EQ(c.red, 255);
}

TEST(SampleStippleColor, SamplingReadsTheCentrePixel) {
  ProgramData data = WorkData(6, 12, 12);
  // The block starts at (7, 1), and half the stipple size of 6 is added to each coordinate, which
  // gives the pixel (10, 4).
  data.WorkFrame.setPixel(7 + 3, 1 + 3, RGB(1, 2, 3));
  const RgbComponents c = SampleStippleColor(data, SampleMethod::Sampling, 7, 1);
  EXPECT_EQ(c.red, 1);
  EXPECT_EQ(c.green, 2);
  EXPECT_EQ(c.blue, 3);
}

TEST(SampleStippleColor, AveragesAsTheSinglePrecisionSumsOnRandomPictures) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> component(0, 255);
  for (int size : {8, 6, 4}) {
    ProgramData data = WorkData(size, 10 * size, 7 * size);
    for (int y = 0; y <= data.WorkHeight; ++y) {
      for (int x = 0; x <= data.WorkWidth; ++x) {
        data.WorkFrame.setPixel(x, y, RGB(component(random), component(random) % 4, 0));
      }
    }
    for (int y = 1; y <= data.WorkHeight; y += size) {
      for (int x = 1; x <= data.WorkWidth; x += size) {
        float red = 0, green = 0;
        float count = 0;
        for (int dy = 0; dy < size; ++dy) {
          for (int dx = 0; dx < size; ++dx) {
            // The last block of each row and column loses one line of pixels here, so count is
            // smaller there than size * size.
            if (x + dx >= data.WorkWidth || y + dy >= data.WorkHeight) continue;
            const RgbComponents c = GetRgb(data.WorkFrame.pixel(x + dx, y + dy));
            red += static_cast<float>(c.red);
            green += static_cast<float>(c.green);
            count += 1;
          }
        }
        const RgbComponents c = SampleStippleColor(data, SampleMethod::Averaging, x, y);
        // In the default rounding mode nearbyint takes halves to the even neighbour. The sums are
        // whole numbers of at most 64 * 255 = 16320, which a float holds exactly, so only the
        // division rounds.
        ASSERT_EQ(c.red, static_cast<int>(std::nearbyint(red / count)));
        ASSERT_EQ(c.green, static_cast<int>(std::nearbyint(green / count)));
      }
    }
  }
}

}  // namespace
}  // namespace tessaro
