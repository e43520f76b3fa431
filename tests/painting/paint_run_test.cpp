/*
 * Checks PaintStipplePicture from two sides: against the slow reference run on random pictures,
 * and on small hand-made grids whose captions, painting order and pixels can be worked out.
 * SetUpStipplePicture prepares the ProgramData, a progress object records or drops the captions,
 * and the run changes the data in place. Comparisons therefore copy the data, or build it anew,
 * before painting.
 */
#include "painting/paint_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "painting/reference_paint_run.h"
#include "painting/stipple_picture_fixture.h"
#include "support/documented_values.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::DigitRows;
using testing::RecordedProgress;
using testing::SetUpStipplePicture;
using testing::TestPalette;

// Colours from a few levels per component, so that palettes hold black and repeated colours.
Palette RandomPalette(std::mt19937& random, int count) {
  // Levels 0 to 2 times 127 give 0, 127 and 254, which fit the 8-bit components. That makes 27
  // possible colours, so about one paint in 27 is black.
  std::uniform_int_distribution<int> level(0, 2);
  Palette palette;
  for (int n = 1; n <= count; ++n) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(127 * level(random));
    paint.Green = static_cast<std::uint8_t>(127 * level(random));
    paint.Blue = static_cast<std::uint8_t>(127 * level(random));
    paint.Mfg = "Set " + std::to_string(n % 2);
    paint.ColorName = "Colour " + std::to_string(n);
    palette.append(paint);
  }
  return palette;
}

// What the described run promises about the areas, checked on the run's own results.
void ExpectConsistentAreas(const ProgramData& data) {
  std::set<std::int32_t> cells;
  std::int32_t stipples = 0;
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const StippleCell& stipple = data.StippleGrid(column, row);
      // Stipples without a valid paint belong to no area, so their Cell value must not enter the
      // set or the total.
      if (stipple.Paint < 1 || stipple.Paint > data.PaintColors.count()) continue;
      cells.insert(stipple.Cell);
      ++stipples;
    }
  }
  EXPECT_EQ(data.CellTotal, static_cast<std::int32_t>(cells.size()));
  std::int32_t counted = 0;
  for (std::int32_t n = 1; n <= data.CellTotal; ++n) {
    const CellRecord& area = data.CellList[static_cast<std::size_t>(n)];
    counted += area.Count;
    EXPECT_TRUE(
        std::is_sorted(area.Members.begin(), area.Members.end(), [](GridPoint a, GridPoint b) {
          return std::pair(a.Row, a.Column) < std::pair(b.Row, b.Column);
        }));
  }
  EXPECT_EQ(counted, stipples);
}

TEST(PaintStipplePicture, GivesTheLiteralRunsGridsAreasCanvasAndPaintMap) {
  std::mt19937 random(7031);
  for (int round = 0; round < 300; ++round) {
    const auto [size, columns, rows, paintCount] =
        testing::DrawRandomRound(random, round, 12, 10, 6);
    SCOPED_TRACE("round " + std::to_string(round));
    testing::PaintRows paints = testing::RandomPaintRows(random, columns, rows, paintCount, 0.55);
    if (round % 10 == 9) paints[random() % rows][random() % columns] = 0;  // a stipple of no paint
    ProgramData fast;
    SetUpStipplePicture(fast, size, paints, RandomPalette(random, paintCount));
    // Entries the run does not paint keep what they held.
    for (int n = 0; n < 20; ++n) {
      fast.PixelPaintMap(static_cast<int>(random() % (columns * size + 1)),
                         static_cast<int>(random() % (rows * size + 1))) = 9;
    }
    // Copied after the map is sprinkled, so both runs begin with identical data and a leftover
    // entry cannot explain a difference.
    ProgramData literal = fast;
    RecordedProgress fastCaptions;
    RecordedProgress literalCaptions;
    PaintStipplePicture(fast, fastCaptions);
    reference::PaintStipplePicture(literal, literalCaptions);
    ASSERT_EQ(fast.CellTotal, literal.CellTotal);
    ASSERT_EQ(fast.CellList, literal.CellList);
    ASSERT_EQ(fast.StippleGrid, literal.StippleGrid);
    ASSERT_EQ(fast.CellGrid, literal.CellGrid);
    ASSERT_EQ(fast.WorkFrame, literal.WorkFrame);
    ASSERT_EQ(fast.PixelPaintMap, literal.PixelPaintMap);
    ASSERT_EQ(fastCaptions.captions, literalCaptions.captions);
    ExpectConsistentAreas(fast);
  }
}

TEST(PaintStipplePicture, ShowsEachPhaseAndEachAreaInTheCaption) {
  ProgramData data;
  SetUpStipplePicture(data, 6, DigitRows({"3333", "3113", "3333"}), TestPalette(3));
  RecordedProgress progress;
  PaintStipplePicture(data, progress);
  const std::vector<std::string>& captions = progress.captions;
  // Four captions are fixed: two opening ones, the clean-up and the idle one. The ring of 3s is
  // not one area, because the flood does not cross into the last column or row here: it splits
  // into areas of 4, 2, 3 and 1, which with the pair of 1s makes five areas and nine captions.
  ASSERT_EQ(captions.size(), static_cast<std::size_t>(data.CellTotal) + 4);
  EXPECT_EQ(captions[0], documented::kFindingAreas);
  EXPECT_EQ(captions[1], documented::kSettingUpToPaint);
  EXPECT_EQ(captions[2], "Painting with Maker Paint 3 [3]");
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Painting with Maker Paint 1 [1]"),
            captions.end());
  EXPECT_EQ(captions[captions.size() - 2], documented::kCleaningUp);
  EXPECT_EQ(captions.back(), "Tessaro -photo");
}

// Paint 1's area is {(2, 2), (2, 3)}; paint 2's area in row 2 has two or three stipples.
TEST(PaintStipplePicture, PaintsLargerAreasFirstAndEqualOnesInAreaNumberOrder) {
  // In the first grid both areas have 2 stipples, and paint 1 wins because its area has the lower
  // number. In the second, paint 2 has 3 stipples against 2 and goes first.
  struct Case {
    std::vector<std::string> rows;
    std::string first;
  } cases[] = {
      {{"333333", "312233", "313333", "333333"}, "[1]"},
      {{"333333", "312223", "313333", "333333"}, "[2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[1]);
    ProgramData data;
    SetUpStipplePicture(data, 4, DigitRows(c.rows), TestPalette(3));
    RecordedProgress progress;
    PaintStipplePicture(data, progress);
    const auto position = [&](const std::string& tag) {
      return std::find_if(progress.captions.begin(), progress.captions.end(),
                          [&](const std::string& caption) { return caption.ends_with(tag); });
    };
    // Checked before the comparison below, where two missing captions would compare equal as
    // end().
    ASSERT_NE(position("[1]"), progress.captions.end());
    ASSERT_NE(position("[2]"), progress.captions.end());
    EXPECT_EQ(std::min(position("[1]"), position("[2]")), position(c.first));
  }
}

// Paint 1 fills the diagonal (2, 2)-(3, 3) and paint 2 the other diagonal (and (4, 1), so that
// it is painted first): paint 1's smears cover the corners where the four blocks meet. The gap
// filling then takes those pixels for unpainted when paint 1 is black and gives them paint 2,
// which (2, 2)'s right and lower neighbours share.
TEST(PaintStipplePicture, BlackPaintIsPaintedButItsPixelsLookUnpaintedToTheGapFilling) {
  // Red 1 and red 0 look almost alike, but 0 with green and blue 0 is the value the gap filling
  // takes for unpainted, so the two runs differ in that one respect.
  const auto paintedWithRed = [](std::uint8_t red) {
    Palette palette = TestPalette(3);
    palette[1].Red = red;
    palette[1].Green = 0;
    palette[1].Blue = 0;
    ProgramData data;
    // Paint 3 fills the fifth column and row, so the cut-off at the last column and row touches
    // neither diagonal.
    SetUpStipplePicture(data, 8, DigitRows({"33323", "31233", "32133", "33333", "33333"}), palette);
    SilentProgress silent;
    PaintStipplePicture(data, silent);
    return data;
  };
  const ProgramData dark = paintedWithRed(1);
  const ProgramData black = paintedWithRed(0);
  const StippleCell& stipple = black.StippleGrid(2, 2);
  // The stipple's own X and Y keep paint 1 in the map, although the canvas colour there cannot be
  // told from an unpainted pixel.
  EXPECT_EQ(black.PixelPaintMap(stipple.X, stipple.Y), 1);
  int takenOver = 0;
  for (int y = 0; y < black.WorkHeight; ++y) {
    for (int x = 0; x < black.WorkWidth; ++x) {
      if (dark.PixelPaintMap(x, y) != 1 || black.PixelPaintMap(x, y) == 1) continue;
      ++takenOver;
      EXPECT_EQ(black.PixelPaintMap(x, y), 2) << x << "," << y;
      EXPECT_EQ(black.WorkFrame.pixel(x, y), black.PaintColors[2].color()) << x << "," << y;
    }
  }
  // Without a pixel taken over, the loop above would pass having checked nothing.
  EXPECT_GT(takenOver, 0);
}

}  // namespace
}  // namespace tessaro
