#include "stipple/perceptual_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "stipple/color_difference.h"
#include "stipple/paint_reduction.h"
#include "stipple/worker_threads.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::GridPaints;
using testing::MakePaint;
using testing::RecordedProgress;

// A stipple's error in millionths of a CIEDE2000 unit, rounded.
std::int64_t Error(ColorValue photo, const PaintRecord& paint) {
  return std::llround(DeltaE2000(SrgbToLab(photo), SrgbToLab(paint.color())) * 1e6);
}

// The nearest paint by a full scan, skipping one position; later paints win ties.
int NearestExcept(const Palette& palette, ColorValue photo, int skipped) {
  double best = 1e300;
  int result = 0;
  for (int i = 1; i <= palette.count(); ++i) {
    if (i == skipped) continue;
    const double d = DeltaE2000(SrgbToLab(photo), SrgbToLab(palette[i].color()));
    if (d <= best) {
      best = d;
      result = i;
    }
  }
  return result;
}

// The reduction written out literally: at every step each paint's removal is tried on the whole
// grid, every one of its stipples re-matched by a full scan; the smallest rise in total error
// wins, the lowest position among equal rises.
void LiteralReduction(Palette& palette, std::vector<int>& paints,
                      const std::vector<ColorValue>& photo, int max) {
  while (palette.count() > max) {
    int chosen = 0;
    std::int64_t chosenRise = 0;
    for (int p = 1; p <= palette.count(); ++p) {
      std::int64_t rise = 0;
      for (std::size_t k = 0; k < paints.size(); ++k) {
        if (paints[k] != p) continue;
        rise += Error(photo[k], palette[NearestExcept(palette, photo[k], p)]) -
                Error(photo[k], palette[p]);
      }
      if (chosen == 0 || rise < chosenRise) {
        chosen = p;
        chosenRise = rise;
      }
    }
    for (std::size_t k = 0; k < paints.size(); ++k) {
      if (paints[k] == chosen) paints[k] = NearestExcept(palette, photo[k], chosen);
      if (paints[k] > chosen) --paints[k];
    }
    palette.erase(chosen);
  }
}

// A grid of columns x rows stipples of the given photo colours, each on its nearest paint.
ProgramData MatchedGrid(const Palette& palette, int columns, const std::vector<ColorValue>& photo) {
  ProgramData data;
  data.PaintColors = palette;
  data.GridColumns = columns;
  data.GridRows = static_cast<int>(photo.size()) / columns;
  data.StippleGrid.reallocate(data.GridColumns, data.GridRows);
  for (std::size_t k = 0; k < photo.size(); ++k) {
    data.StippleGrid(1 + static_cast<int>(k) % columns, 1 + static_cast<int>(k) / columns).Paint =
        static_cast<std::int16_t>(NearestExcept(palette, photo[k], 0));
  }
  return data;
}

// ReduceColorsByError with the photo colours grouped and converted as a conversion passes them.
void ReduceByError(ProgramData& data, const std::vector<ColorValue>& photo, int max,
                   Progress& progress) {
  WorkerPool pool;
  ReduceColorsByError(data, PerceptualColorsOf(photo, pool), max, progress, pool);
}

// Reduces a grid of the photo colours, each stipple on its nearest paint of the palette, to max
// paints, and checks that the palette and the grid come out as the literal reduction leaves them.
void ExpectLiteralReduction(const Palette& palette, int columns,
                            const std::vector<ColorValue>& photo, int max) {
  ProgramData data = MatchedGrid(palette, columns, photo);
  Palette literalPalette = data.PaintColors;
  std::vector<int> literalPaints = GridPaints(data);
  LiteralReduction(literalPalette, literalPaints, photo, max);
  RecordedProgress progress;
  ReduceByError(data, photo, max, progress);

  EXPECT_EQ(data.PaintColors, literalPalette);
  EXPECT_EQ(GridPaints(data), literalPaints);
}

TEST(ReduceColorsByError, RemovesAsTheLiteralReductionOnRandomPalettes) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> component(0, 255);
  const auto color = [&] { return RGB(component(random), component(random), component(random)); };
  for (int round = 0; round < 40; ++round) {
    // Photo colours from a small pool, so that many stipples share a colour.
    std::vector<ColorValue> pool(8 + round % 9);
    for (ColorValue& c : pool) c = color();
    const int columns = 6;
    std::vector<ColorValue> photo(static_cast<std::size_t>(columns) * (3 + round % 5));
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (ColorValue& c : photo) c = pool[pick(random)];
    Palette palette;
    const int paintCount = 4 + round % 9;
    for (int i = 0; i < paintCount; ++i) {
      const RgbComponents c = GetRgb(color());
      palette.append(MakePaint(c.red, c.green, c.blue, "paint " + std::to_string(i)));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectLiteralReduction(palette, columns, photo, 1 + round % 4);
  }
}

TEST(ReduceColorsByError, RemovesAsTheLiteralReductionFromLargerPalettesToFewPaints) {
  // Many paints removed from around each colour, so that a colour's next-nearest paints run out
  // and are looked for again among the remaining ones.
  std::mt19937 random(61);
  std::uniform_int_distribution<int> component(0, 255);
  const auto color = [&] { return RGB(component(random), component(random), component(random)); };
  for (int round = 0; round < 3; ++round) {
    std::vector<ColorValue> photo(48);
    for (ColorValue& c : photo) c = color();
    Palette palette;
    for (int i = 0; i < 36; ++i) {
      const RgbComponents c = GetRgb(color());
      palette.append(MakePaint(c.red, c.green, c.blue, "paint " + std::to_string(i)));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectLiteralReduction(palette, 8, photo, 2 + 3 * round);
  }
}

TEST(ReduceColorsByError, RemovesAsTheLiteralReductionWithManyColoursOnEachPaint) {
  // Colours scattered around a few centres, with the paints among them: each paint holds many
  // more colours than are searched together, and the searches are shared out to the threads.
  std::mt19937 random(62);
  std::uniform_int_distribution<int> centre(30, 225);
  std::uniform_int_distribution<int> offset(-25, 25);
  std::vector<RgbComponents> centres(6);
  for (RgbComponents& c : centres) c = {centre(random), centre(random), centre(random)};
  const auto near = [&](std::size_t k) {
    const RgbComponents& c = centres[k % centres.size()];
    return RGB(c.red + offset(random), c.green + offset(random), c.blue + offset(random));
  };
  std::vector<ColorValue> photo(32 * 24);
  for (std::size_t k = 0; k < photo.size(); ++k) photo[k] = near(k);
  Palette palette;
  for (std::size_t i = 0; i < 30; ++i) {
    const RgbComponents c = GetRgb(near(i));
    palette.append(MakePaint(c.red, c.green, c.blue, "paint " + std::to_string(i)));
  }
  ExpectLiteralReduction(palette, 32, photo, 4);
}

TEST(ReduceColorsByError, RemovesAsTheLiteralReductionWhenPaintsShareOneColour) {
  // Catalogues hold paints of one colour under several names: a stipple's next-nearest paints
  // then tie, more of them than a short list of nearest paints holds.
  const std::vector<ColorValue> photo = {RGB(200, 30, 40), RGB(200, 30, 40),   RGB(40, 90, 200),
                                         RGB(30, 80, 190), RGB(240, 240, 230), RGB(20, 20, 20)};
  Palette palette;
  palette.append(MakePaint(200, 30, 40, "red"));
  for (int twin = 0; twin < 6; ++twin) {
    palette.append(MakePaint(40, 90, 200, "blue " + std::to_string(twin)));
  }
  palette.append(MakePaint(240, 240, 230, "white"));
  palette.append(MakePaint(20, 20, 20, "black"));
  for (int max = 1; max <= 4; ++max) {
    SCOPED_TRACE("max " + std::to_string(max));
    ExpectLiteralReduction(palette, 3, photo, max);
  }
}

TEST(ReduceColorsByError, KeepsARareDistinctColourAndMergesNearTwins) {
  // Forty stipples of two nearly equal blues and two of a red boat: the count-based reduction
  // drops the red, the error-driven one merges the blues.
  Palette palette;
  palette.append(MakePaint(40, 70, 160, "Blue"));
  palette.append(MakePaint(42, 71, 163, "Blue too"));
  palette.append(MakePaint(200, 30, 30, "Red"));
  std::vector<ColorValue> photo;
  for (int i = 0; i < 20; ++i) photo.push_back(RGB(40, 70, 160));
  for (int i = 0; i < 20; ++i) photo.push_back(RGB(42, 71, 163));
  photo.push_back(RGB(200, 30, 30));
  photo.push_back(RGB(200, 30, 30));
  ProgramData byError = MatchedGrid(palette, 6, photo);
  ProgramData byCount = byError;

  RecordedProgress progress;
  ReduceByError(byError, photo, 2, progress);
  ASSERT_EQ(byError.PaintColors.count(), 2);
  EXPECT_EQ(byError.PaintColors[2].ColorName, "Red");
  EXPECT_EQ(progress.captions, std::vector<std::string>{"Number of Paints Reduced to 2 Colors"});

  ReduceColors(byCount, 2, progress);
  EXPECT_EQ(byCount.PaintColors[1].ColorName, "Blue");
  EXPECT_EQ(byCount.PaintColors[2].ColorName, "Blue too");
}

TEST(ReduceColorsByError, TakesEachColoursPaintFromItsOwnFirstStippleInALaterRow) {
  // Three columns, two rows: the blue first shows in row 2, column 2, beside a red stipple; the
  // lone near-blue stipple loses its paint, the blue keeps its own.
  Palette palette;
  palette.append(MakePaint(200, 30, 30, "red"));
  palette.append(MakePaint(30, 30, 200, "blue"));
  palette.append(MakePaint(35, 35, 205, "near blue"));
  const ColorValue red = RGB(200, 30, 30);
  const ColorValue blue = RGB(30, 30, 200);
  const std::vector<ColorValue> photo = {red, red, RGB(35, 35, 205), red, blue, blue};
  ProgramData data = MatchedGrid(palette, 3, photo);
  ASSERT_EQ(GridPaints(data), (std::vector<int>{1, 1, 3, 1, 2, 2}));
  RecordedProgress progress;
  ReduceByError(data, photo, 2, progress);
  ASSERT_EQ(data.PaintColors.count(), 2);
  EXPECT_EQ(data.PaintColors[1].ColorName, "red");
  EXPECT_EQ(data.PaintColors[2].ColorName, "blue");
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 1, 2, 1, 2, 2}));
}

TEST(ReduceColorsByError, LeavesAPaletteThatIsSmallEnoughAndItsCaptionAlone) {
  Palette palette;
  palette.append(MakePaint(0, 0, 0));
  palette.append(MakePaint(250, 250, 250));
  const std::vector<ColorValue> photo{RGB(1, 1, 1), RGB(240, 240, 240)};
  ProgramData data = MatchedGrid(palette, 2, photo);
  RecordedProgress progress;
  ReduceByError(data, photo, 2, progress);
  EXPECT_EQ(data.PaintColors, palette);
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 2}));
  EXPECT_TRUE(progress.captions.empty());
}

}  // namespace
}  // namespace tessaro
