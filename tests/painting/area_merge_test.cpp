// The merge of small areas on hand-made grids, and its promise on random ones: no group of one
// paint smaller than the minimum is left, and a second merge changes nothing.
#include "painting/area_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "painting/stipple_picture_fixture.h"

namespace tessaro {
namespace {

using testing::DigitRows;
using testing::PaintRows;

struct Rgb {
  int red, green, blue;
};

Palette PaletteOf(const std::vector<Rgb>& colors) {
  Palette palette;
  for (const Rgb& c : colors) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(c.red);
    paint.Green = static_cast<std::uint8_t>(c.green);
    paint.Blue = static_cast<std::uint8_t>(c.blue);
    palette.append(paint);
  }
  return palette;
}

Grid<StippleCell> GridOf(const PaintRows& rows) {
  Grid<StippleCell> grid(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      grid(static_cast<int>(c) + 1, static_cast<int>(r) + 1).Paint =
          static_cast<std::int16_t>(rows[r][c]);
    }
  }
  return grid;
}

std::vector<std::string> DigitsOf(const Grid<StippleCell>& grid) {
  std::vector<std::string> rows;
  for (int row = 1; row <= grid.maxRow(); ++row) {
    std::string& line = rows.emplace_back();
    for (int column = 1; column <= grid.maxColumn(); ++column) {
      line += static_cast<char>('0' + grid(column, row).Paint);
    }
  }
  return rows;
}

struct MergeCase {
  const char* name;
  std::vector<std::string> before;
  int minimumArea;
  std::vector<std::string> after;
  std::int32_t changed;
};

// Paint 2 lies between paints 1 and 3 at equal distance (100); paint 4 is far from all three.
const std::vector<Rgb> kTiePalette = {
    {110, 100, 100}, {100, 100, 100}, {90, 100, 100}, {0, 0, 250}};

class MergeSmallAreasCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeSmallAreasCases, GivesEachSmallGroupTheNearestTouchingPaint) {
  const MergeCase& c = GetParam();
  Grid<StippleCell> grid = GridOf(DigitRows(c.before));
  const std::int32_t changed =
      MergeSmallAreas(grid, grid.maxColumn(), grid.maxRow(), PaletteOf(kTiePalette), c.minimumArea);
  EXPECT_EQ(DigitsOf(grid), c.after);
  EXPECT_EQ(changed, c.changed);
}

INSTANTIATE_TEST_SUITE_P(
    HandMadeGrids, MergeSmallAreasCases,
    ::testing::Values(
        // Single stipples take the nearest touching paint, whichever side it is on.
        MergeCase{"SingleTakesNearerOfTwoPaints",
                  {"444111", "442111", "444111"},
                  2,
                  {"444111", "441111", "444111"},
                  1},
        MergeCase{"SinglesInAField", {"4444", "4144", "4441"}, 2, {"4444", "4444", "4444"}, 2},
        // A pair beside two neighbours as near as each other: the larger group wins, then the
        // lower paint index.
        MergeCase{"TieGoesToTheLargerGroup", {"1112233334444"}, 3, {"1113333334444"}, 2},
        MergeCase{"TieGoesToTheLargerGroupOnTheLeft", {"11112233344444"}, 3, {"11111133344444"}, 2},
        MergeCase{"EqualTieGoesToTheLowerPaint", {"11122333444"}, 3, {"11111333444"}, 2},
        // Nearer colour beats size.
        MergeCase{"NearerBeatsLarger", {"44444421111"}, 3, {"44444411111"}, 1},
        // Only edges connect: a diagonal chain is a chain of single stipples, an edge chain one
        // group.
        MergeCase{"DiagonalChainIsMerged",
                  {"2444", "4244", "4424", "4442"},
                  2,
                  {"4444", "4444", "4444", "4444"},
                  4},
        MergeCase{"EdgeChainIsKept",
                  {"4444", "2224", "4424", "4444"},
                  3,
                  {"4444", "2224", "4424", "4444"},
                  0},
        // A single whose only neighbour is another small group joins it; the grown group is
        // still small and is merged on into the large group.
        MergeCase{"MergingCascades", {"12333"}, 3, {"33333"}, 2},
        MergeCase{"CascadeThroughTwoSmallGroups",
                  {"4", "1", "2", "3", "3", "3"},
                  4,
                  {"3", "3", "3", "3", "3", "3"},
                  3},
        // A single between two groups of one paint joins both.
        MergeCase{"JoinsEveryTouchingGroupOfThePaint", {"22122"}, 4, {"22222"}, 1},
        // Stipples without paint belong to no group: the singles touch nothing and stay.
        MergeCase{"NoPaintTouchesNothing", {"101", "000", "304"}, 2, {"101", "000", "304"}, 0},
        // The minimum itself is large enough: a group of exactly that size stays, one stipple
        // fewer is merged, and a group grown to exactly the minimum by a merge stays too.
        MergeCase{"AGroupOfTheMinimumStays",
                  {"44444", "42224", "44444"},
                  3,
                  {"44444", "42224", "44444"},
                  0},
        MergeCase{"AGroupBelowTheMinimumIsMerged",
                  {"44444", "42244", "44444"},
                  3,
                  {"44444", "44444", "44444"},
                  2},
        MergeCase{
            "AGroupGrownToTheMinimumStays", {"4444444", "4122444"}, 3, {"4444444", "4222444"}, 1},
        // A grid of one small group has nothing to merge into.
        MergeCase{"LoneGroupStays", {"22"}, 3, {"22"}, 0},
        MergeCase{"OffChangesNothing", {"121", "343"}, 0, {"121", "343"}, 0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The sizes of the 4-connected groups of one paint, found by a plain breadth-first fill.
std::vector<int> GroupSizes(const Grid<StippleCell>& grid) {
  const int columns = grid.maxColumn();
  const int rows = grid.maxRow();
  Grid<char> seen(columns, rows);
  std::vector<int> sizes;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      if (seen(column, row) || grid(column, row).Paint == 0) continue;
      const int paint = grid(column, row).Paint;
      int size = 0;
      std::queue<GridPoint> open;
      open.push({column, row});
      seen(column, row) = 1;
      while (!open.empty()) {
        const GridPoint p = open.front();
        open.pop();
        ++size;
        const GridPoint steps[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        for (const GridPoint step : steps) {
          const int x = p.Column + step.Column;
          const int y = p.Row + step.Row;
          if (x < 1 || y < 1 || x > columns || y > rows || seen(x, y)) continue;
          if (grid(x, y).Paint != paint) continue;
          seen(x, y) = 1;
          open.push({x, y});
        }
      }
      sizes.push_back(size);
    }
  }
  return sizes;
}

TEST(MergeSmallAreas, LeavesNoSmallGroupOnRandomGridsAndASecondMergeChangesNothing) {
  std::mt19937 random(15);
  for (const int minimumArea : {2, 3, 4, 8}) {
    for (int trial = 0; trial < 20; ++trial) {
      const PaintRows paints = testing::RandomPaintRows(random, 23, 17, 9, 0.3);
      Grid<StippleCell> grid = GridOf(paints);
      const Palette palette = testing::TestPalette(9);
      const std::int32_t changed = MergeSmallAreas(grid, 23, 17, palette, minimumArea);
      int repainted = 0;
      for (int row = 1; row <= 17; ++row) {
        for (int column = 1; column <= 23; ++column) {
          repainted += grid(column, row).Paint != paints[row - 1][column - 1] ? 1 : 0;
        }
      }
      EXPECT_EQ(changed, repainted);
      for (const int size : GroupSizes(grid)) EXPECT_GE(size, minimumArea);
      const Grid<StippleCell> merged = grid;
      EXPECT_EQ(MergeSmallAreas(grid, 23, 17, palette, minimumArea), 0);
      EXPECT_TRUE(grid == merged);
    }
  }
}

TEST(DropUnusedPaints, KeepsTheUsedPaintsInOrderAndRenumbersTheGrid) {
  Grid<StippleCell> grid = GridOf(DigitRows({"113", "433"}));
  Palette palette = testing::TestPalette(4);
  const Palette before = palette;
  DropUnusedPaints(grid, 3, 2, palette);
  ASSERT_EQ(palette.count(), 3);
  EXPECT_EQ(palette[1], before[1]);
  EXPECT_EQ(palette[2], before[3]);
  EXPECT_EQ(palette[3], before[4]);
  EXPECT_EQ(DigitsOf(grid), (std::vector<std::string>{"112", "322"}));
}

TEST(MergeSmallAreasBeforePainting, OffLeavesEverythingAsItWas) {
  ProgramData data;
  testing::SetUpStipplePicture(data, 4, DigitRows({"1213", "1111"}), testing::TestPalette(3));
  const Grid<StippleCell> grid = data.StippleGrid;
  const Palette paints = data.PaintColors;
  const Canvas picture = data.WorkFrame;
  const PaintMap paintMap = data.PixelPaintMap;
  SilentProgress silent;
  MergeSmallAreasBeforePainting(data, silent);
  EXPECT_TRUE(data.StippleGrid == grid);
  EXPECT_TRUE(data.PaintColors == paints);
  EXPECT_TRUE(data.WorkFrame == picture);
  EXPECT_TRUE(data.PixelPaintMap == paintMap);
}

TEST(MergeSmallAreasBeforePainting, OnRedrawsTheMergedPictureWithoutTheVanishedPaints) {
  ProgramData data;
  testing::SetUpStipplePicture(data, 4, DigitRows({"1213", "1111"}), testing::TestPalette(3));
  data.minimumArea = 2;
  SilentProgress silent;
  MergeSmallAreasBeforePainting(data, silent);
  EXPECT_EQ(data.PaintColors.count(), 1);
  EXPECT_EQ(DigitsOf(data.StippleGrid).back(), "1111");
  ProgramData expected;
  testing::SetUpStipplePicture(expected, 4, DigitRows({"1111", "1111"}), testing::TestPalette(1));
  EXPECT_TRUE(data.WorkFrame == expected.WorkFrame);
  EXPECT_TRUE(data.StippleFrame == expected.StippleFrame);
  EXPECT_TRUE(data.PixelPaintMap == expected.PixelPaintMap);
}

// The advice counts the groups before and after a merge of those smaller than 3 on a copy, and is
// given only when more than a fifth of them are single stipples.
TEST(AdviseMerge, SuggestsTheMergeWhenMoreThanAFifthOfTheAreasAreSingleStipples) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    int paints;
    bool advised;
    int areas, singles, after;
  } cases[] = {
      {"two specks in one area", {"1213", "1111"}, 3, true, 3, 2, 1},
      {"one speck of four areas", {"112233", "112234"}, 4, true, 4, 1, 3},
      {"one speck of five areas, a fifth", {"11223344", "11223345"}, 5, false, 5, 1, 0},
      {"no specks", {"1122", "1122"}, 2, false, 2, 0, 0},
  };
  for (const auto& c : cases) {
    ProgramData data;
    testing::SetUpStipplePicture(data, 4, DigitRows(c.rows), testing::TestPalette(c.paints));
    const Grid<StippleCell> grid = data.StippleGrid;
    const std::optional<MergeAdvice> advice = AdviseMerge(data);
    EXPECT_TRUE(data.StippleGrid == grid) << c.name;
    ASSERT_EQ(advice.has_value(), c.advised) << c.name;
    if (!advice) continue;
    EXPECT_EQ(advice->before.areas, c.areas) << c.name;
    EXPECT_EQ(advice->before.singleStipples, c.singles) << c.name;
    EXPECT_EQ(advice->after.areas, c.after) << c.name;
    EXPECT_EQ(advice->after.singleStipples, 0) << c.name;
  }
  ProgramData data;
  testing::SetUpStipplePicture(data, 4, DigitRows({"1213", "1111"}), testing::TestPalette(3));
  EXPECT_EQ(MergeAdviceText(*AdviseMerge(data)),
            "2 of the 3 areas (67 %) are single stipples; \"Merge Areas Smaller Than 3\" would "
            "leave 1 area, 2 fewer.");
}

}  // namespace
}  // namespace tessaro
