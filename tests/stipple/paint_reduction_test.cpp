/*
 * Checks how a palette is cut down to a wanted number of paints: the least used paint goes, its
 * stipples take the nearest remaining one, and later positions close up by one. GridData builds
 * the input, ReduceColors changes it in place, and GridPaints reads the grid back. Hand-made grids
 * pin down single rules; the last test runs random ones through reference::ReduceColors too and
 * wants the same palette, grid and captions.
 */
#include "stipple/paint_reduction.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "stipple/reference_conversion.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::GridPaints;
using testing::MakePaint;
using testing::RecordedProgress;

PaintRecord Paint(int r, int g, int b) {
  PaintRecord paint = MakePaint(r, g, b);
  paint.PartNumber = std::to_string(r) + "-" + std::to_string(g) + "-" + std::to_string(b);
  return paint;
}

// A grid of columns x rows stipples with the given paints, row by row.
ProgramData GridData(std::vector<PaintRecord> paints, int columns, int rows,
                     const std::vector<int>& stipplePaints) {
  // stipplePaints needs columns x rows entries, each a palette position counted from 1, or 0 for a
  // stipple without paint.
  ProgramData data;
  for (const PaintRecord& p : paints) data.PaintColors.append(p);
  data.GridColumns = columns;
  data.GridRows = rows;
  data.StippleGrid.reallocate(columns, rows);
  for (int i = 0; i < columns * rows; ++i) {
    // Both grid indices count from 1: with 5 columns, entry 7 goes to column 3 of row 2.
    data.StippleGrid(1 + i % columns, 1 + i / columns).Paint =
        static_cast<std::int16_t>(stipplePaints[static_cast<std::size_t>(i)]);
  }
  return data;
}

TEST(ReduceColors, RemovesTheLowerOfEquallyLeastUsedPaintsFirst) {
  // Paints 2 and 4 are used 3 times each, the others more: 2 goes first, to its nearest paint 1.
  ProgramData data = GridData(
      {Paint(0, 0, 0), Paint(10, 0, 0), Paint(100, 0, 0), Paint(200, 0, 0), Paint(250, 0, 0)}, 5, 4,
      {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 3});
  RecordedProgress progress;
  ReduceColors(data, 4, progress);
  ASSERT_EQ(data.PaintColors.count(), 4);
  // Slot 2 now holds the former paint 3; in the grid, 3, 4 and 5 have likewise become 2, 3 and 4.
  EXPECT_EQ(data.PaintColors[2].Red, 100);
  EXPECT_EQ(GridPaints(data),
            (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 2}));
  EXPECT_EQ(progress.captions, std::vector<std::string>{"Number of Paints Reduced to 4 Colors"});
}

TEST(ReduceColors, LeavesAPaletteThatIsSmallEnoughAndItsCaptionAlone) {
  ProgramData data = GridData({Paint(0, 0, 0), Paint(9, 9, 9)}, 2, 1, {1, 2});
  RecordedProgress progress;
  ReduceColors(data, 2, progress);
  EXPECT_EQ(data.PaintColors.count(), 2);
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 2}));
  EXPECT_TRUE(progress.captions.empty());
}

TEST(ReduceColors, RemovingTheLastPositionKeepsTheOtherPaintValues) {
  ProgramData data =
      GridData({Paint(0, 0, 0), Paint(90, 0, 0), Paint(100, 0, 0)}, 3, 2, {1, 1, 2, 2, 1, 3});
  SilentProgress progress;
  // The uses are 3, 2 and 1, so paint 3 goes and its one stipple takes paint 2. No position
  // follows it, so no other value may shift.
  ReduceColors(data, 2, progress);
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 1, 2, 2, 1, 2}));
}

TEST(ReduceColors, CountsBeyondSixteenBitsDoNotMakeAPaintTheLeastUsed) {
  // 200 x 200 stipples: paint 1 is used 39 990 times, far beyond a 16-bit count.
  std::vector<int> paints(200 * 200, 1);
  for (int i = 0; i < 4; ++i) paints[static_cast<std::size_t>(i)] = 2;
  // Paint 2 has 4 uses and paint 3 has 6, so paint 2 must go. Held in 16 signed bits, 39 990 would
  // read as -25 546 and make paint 1 the least used.
  for (int i = 4; i < 10; ++i) paints[static_cast<std::size_t>(i)] = 3;
  ProgramData data = GridData({Paint(0, 0, 0), Paint(50, 0, 0), Paint(60, 0, 0)}, 200, 200, paints);
  SilentProgress progress;
  ReduceColors(data, 2, progress);
  ASSERT_EQ(data.PaintColors.count(), 2);
  EXPECT_EQ(data.PaintColors[1].Red, 0);
  EXPECT_EQ(data.PaintColors[2].Red, 60);
}

TEST(PaintReduction, GetLowCountFindsAPaintWhenEveryCountIsLarge) {
  ProgramData data = GridData({Paint(0, 0, 0), Paint(1, 1, 1)}, 1, 1, {1});
  // Entry 0 belongs to no paint and must not win, though it is the smallest. Both other counts
  // exceed 32 767, so a search that took that as its starting minimum would find nothing.
  data.ColorCounts = {0, 40000, 33000};
  EXPECT_EQ(PaintReduction(data).GetLowCount(), 2);
}

TEST(ReduceColors, GivesTheSameGridAndPaletteAsRecountingAfterEveryRemoval) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 60; ++trial) {
    // Every third trial draws components from 0 to 3, which allows just 64 colours, so equal
    // paints and equally near ones are common.
    std::uniform_int_distribution<int> component(0, trial % 3 == 0 ? 3 : 255);
    std::uniform_int_distribution<int> paletteSize(1, 80);
    const int count = paletteSize(random);
    std::vector<PaintRecord> palette;
    for (int i = 0; i < count; ++i) {
      palette.push_back(Paint(component(random), component(random), component(random)));
    }
    const int columns = 1 + trial % 17;
    const int rows = 1 + trial % 13;
    // Skewed use, so that equal least counts and paints used by no stipple both occur; a
    // stipple without paint now and then stops the counting early.
    std::uniform_int_distribution<int> pick(1, count);
    std::vector<int> stipples;
    for (int i = 0; i < columns * rows; ++i) {
      const int p = std::min(pick(random), pick(random));
      stipples.push_back(trial % 5 == 0 && i == columns * rows / 2 ? 0 : p);
    }
    // Two equal copies are needed because both reductions change the data they are given.
    ProgramData fast = GridData(palette, columns, rows, stipples);
    ProgramData reference = GridData(palette, columns, rows, stipples);
    // The limit may equal the palette size, where nothing is removed and no caption is due, or be
    // as low as 0.
    const int max = std::uniform_int_distribution<int>(0, count)(random);
    RecordedProgress fastCaptions;
    RecordedProgress literalCaptions;
    ReduceColors(fast, max, fastCaptions);
    reference::ReduceColors(reference, max, literalCaptions);
    ASSERT_EQ(fast.PaintColors, reference.PaintColors) << "trial " << trial;
    ASSERT_EQ(GridPaints(fast), GridPaints(reference)) << "trial " << trial;
    ASSERT_EQ(fastCaptions.captions, literalCaptions.captions) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tessaro
