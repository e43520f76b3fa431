/*
 * Checks the colour chart's content as plain data, without fonts or drawing. The first tests cover
 * the parts it is built from: percent texts, the number of rows and the rectangles of the layout.
 * The later ones fill a hand-made 4 x 3 picture, run FillColorChart and look the resulting labels
 * up by name with FindLabel. Paints and row marks count from 1, while swatches and the labels cn,
 * rn and c count from 0, so paint 2 is cn1. Filling the chart also recounts the tallies in the
 * picture it is given.
 */
#include "output/color_chart.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mixing/mixed_paint.h"
#include "output/paint_symbols.h"
#include "support/documented_values.h"

namespace tessaro {
namespace {

// A share, its seven-digit text and the chart's percent text made of its first four characters.
struct ShareCase {
  float share;
  const char* text;
  const char* percent;
};

class ShareTextTest : public ::testing::TestWithParam<ShareCase> {};

// The percent text is cut, not rounded, and the point and a minus sign count among the four
// characters: 5.678 gives "5.67%", and two thirds gives ".6666667" and then ".666%".
TEST_P(ShareTextTest, KeepsTheFirstFourCharactersOfTheSevenDigitText) {
  EXPECT_EQ(SingleText(GetParam().share), GetParam().text);
  EXPECT_EQ(PercentText(GetParam().share), GetParam().percent);
}

// The large values show the order of the steps: 12345678 is first rounded to seven digits as
// "12345680" and only then cut to "1234%".
INSTANTIATE_TEST_SUITE_P(
    Shares, ShareTextTest,
    ::testing::Values(
        ShareCase{12.5f, "12.5", "12.5%"}, ShareCase{33.33333f, "33.33333", "33.3%"},
        ShareCase{100.0f / 3.0f, "33.33333", "33.3%"}, ShareCase{5.678f, "5.678", "5.67%"},
        ShareCase{0.5f, ".5", ".5%"}, ShareCase{100.0f, "100", "100%"}, ShareCase{0.0f, "0", "0%"},
        ShareCase{10.0f, "10", "10%"}, ShareCase{0.05f, ".05", ".05%"},
        ShareCase{2.0f / 3.0f, ".6666667", ".666%"},
        ShareCase{0.0026041667f, ".002604167", ".002%"}, ShareCase{99.99f, "99.99", "99.9%"},
        ShareCase{7.0f, "7", "7%"}, ShareCase{1234567.0f, "1234567", "1234%"},
        ShareCase{12345678.0f, "12345680", "1234%"}, ShareCase{-2.5f, "-2.5", "-2.5%"}));

TEST(PaintShare, IsComputedInSinglePrecisionOverTheWholeGrid) {
  // Compared exactly, so the order of the operations matters: the count is divided by the grid's
  // size first and then multiplied by 100, all in float.
  EXPECT_EQ(PaintShare(1, 3, 1), 1.0f / 3.0f * 100.0f);
  EXPECT_EQ(PercentText(PaintShare(1, 3, 1)), "33.3%");
  // One stipple of 8 * 25 = 200 is 0.5 percent, written without a leading zero.
  EXPECT_EQ(PercentText(PaintShare(1, 8, 25)), ".5%");
  EXPECT_EQ(PercentText(PaintShare(200, 20, 10)), "100%");
  EXPECT_EQ(PercentText(PaintShare(0, 20, 10)), "0%");
  // A grid without stipples gives a share of zero, not a division by zero.
  EXPECT_EQ(PaintShare(5, 0, 0), 0.0f);
}

TEST(ChartRowsInUse, FollowsTheFinalPaintCountWithinPaletteAndWindow) {
  // The first argument is the chosen final count, the second the size of the palette. Here the
  // palette is the smaller, in the next line the final count is.
  EXPECT_EQ(ChartRowsInUse(16, 15), 15);
  EXPECT_EQ(ChartRowsInUse(16, 40), 16);
  EXPECT_EQ(ChartRowsInUse(50, 50), 50);
  EXPECT_EQ(ChartRowsInUse(32, 50), 32);
  EXPECT_EQ(ChartRowsInUse(20, 40), 40);  // a template's count: the whole palette
  EXPECT_EQ(ChartRowsInUse(20, 12), 12);
  // A palette beyond the 50 paints with symbols (a template conversion keeping all paints) is
  // listed whole: the chart is where the paints the sheet leaves blank are named.
  EXPECT_EQ(ChartRowsInUse(50, 60), 60);
  // With 57 paints the palette is past the 50 with symbols, so the final count of 16 no longer
  // limits the list.
  EXPECT_EQ(ChartRowsInUse(16, 57), 57);
  EXPECT_EQ(ChartRowsInUse(60, 60), 60);
}

TEST(ChartLayout, PlacesRowsInTwoHalvesOfTwentyFive) {
  EXPECT_EQ(ChartRowMarkRect(1), (ChartRect{24, 64, 17, 17}));
  // Rows are 24 pixels apart, so row 25 lies 24 steps below row 1, at 64 + 576 = 640. Row 26
  // starts again at the top of the right column.
  EXPECT_EQ(ChartRowMarkRect(25), (ChartRect{24, 64 + 24 * 24, 17, 17}));
  EXPECT_EQ(ChartRowMarkRect(26), (ChartRect{320, 64, 17, 17}));
  // A swatch is 25 pixels high at a step of 24, so neighbours share one pixel row: the first
  // covers 56 to 80 and the second begins at 80.
  EXPECT_EQ(ChartSwatchRect(1), (ChartRect{40, 56, 25, 25}));
  EXPECT_EQ(ChartSwatchRect(50), (ChartRect{344, 56 + 24 * 24, 25, 25}));
  EXPECT_EQ(ChartDescriptionRect(25), (ChartRect{72, 64 + 24 * 24, 241, 17}));
  EXPECT_EQ(ChartDescriptionRect(26), (ChartRect{376, 64, 249, 17}));
}

TEST(ChartLayout, LengthensBothColumnsForMoreThanFiftyRowsWithANoteLineUnderThem) {
  EXPECT_EQ(ChartRowsPerColumn(50), 25);
  EXPECT_EQ(ChartRowsPerColumn(51), 26);
  // An odd count is rounded up, leaving the left column 28 rows and the right one 27.
  EXPECT_EQ(ChartRowsPerColumn(55), 28);
  EXPECT_EQ(ChartExtraHeight(25), 0);
  // Three rows beyond the usual 25 and one step for the note line make 96 pixels; at 25 rows there
  // is no note and nothing is added.
  EXPECT_EQ(ChartExtraHeight(28), 24 * 3 + 24);
  EXPECT_EQ(ChartRowMarkRect(28, 28), (ChartRect{24, 64 + 24 * 27, 17, 17}));
  EXPECT_EQ(ChartRowMarkRect(29, 28), (ChartRect{320, 64, 17, 17}));
  // Row 55 is the 27th of the right column, 55 - 28, and so lies 26 steps below its top.
  EXPECT_EQ(ChartSwatchRect(55, 28), (ChartRect{344, 56 + 24 * 26, 25, 25}));
  EXPECT_EQ(ChartDescriptionRect(29, 28), (ChartRect{376, 64, 249, 17}));
  EXPECT_EQ(ChartNoteRect(28), (ChartRect{24, 64 + 24 * 28, 588, 17}));
}

TEST(ChartRowMarks, ShowTheSymbolCharactersOfTheirPaints) {
  // The sizes are compared first because the loop indexes the documented list, which counts from 0
  // while the chart's marks count from 1.
  ASSERT_EQ(documented::kChartRowMarks.size(), static_cast<std::size_t>(kChartRows));
  for (int k = 1; k <= kChartRows; ++k) {
    EXPECT_EQ(kChartRowMarks[k], documented::kChartRowMarks[static_cast<std::size_t>(k - 1)])
        << "row " << k;
  }
}

// A 4 x 3 grid using paints 1..3 of a palette of four; paint 4 was touched out.
ProgramData ChartPicture() {
  ProgramData data;
  data.PhotoName = "Harbour";
  data.MaxFinalColors = 16;
  data.CellTotal = 7;
  data.GridColumns = 4;
  data.GridRows = 3;
  data.StippleGrid.reallocate(4, 3);
  // Written row by row as the picture looks, while StippleGrid takes the column first and counts
  // from 1. Paint 1 has 8 stipples, paint 2 has 3 and paint 3 has 1, of 12 in all.
  const int paints[3][4] = {{1, 1, 1, 2}, {1, 1, 2, 2}, {3, 1, 1, 1}};
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 4; ++x) {
      data.StippleGrid(x, y).Paint = static_cast<std::int16_t>(paints[y - 1][x - 1]);
    }
  }
  for (int p = 1; p <= 4; ++p) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(10 * p);
    paint.Mfg = "Set";
    paint.ColorName = "Paint " + std::to_string(p);
    paint.PartNumber = std::to_string(100 + p);
    paint.Tally = 99;  // stale, recounted by the chart
    data.PaintColors.append(paint);
  }
  return data;
}

// Returns the first label of that name, or null when the chart has none. The pointer leads into
// the chart's own list, so the chart must outlive it.
const ChartLabel* FindLabel(const ColorChartContent& chart, const std::string& name) {
  const auto found = std::find_if(chart.labels.begin(), chart.labels.end(),
                                  [&](const ChartLabel& label) { return label.name == name; });
  return found == chart.labels.end() ? nullptr : &*found;
}

TEST(FillColorChart, ListsEveryPaintInUseWithItsShare) {
  ProgramData data = ChartPicture();
  const ColorChartContent chart = FillColorChart(data);

  // The tallies now hold the counts from the grid instead of 99. Paint 4 drops to zero but keeps
  // its row, with a share of {0%}.
  EXPECT_EQ(data.PaintColors[1].Tally, 8);
  EXPECT_EQ(data.PaintColors[2].Tally, 3);
  EXPECT_EQ(data.PaintColors[3].Tally, 1);
  EXPECT_EQ(data.PaintColors[4].Tally, 0);

  ASSERT_EQ(chart.swatches.size(), 4u);
  EXPECT_EQ(chart.swatches[1].name, "c1");
  EXPECT_EQ(chart.swatches[1].color, RGB(20, 0, 0));
  EXPECT_EQ(chart.swatches[1].rect, ChartSwatchRect(2));

  // The shares follow from the tallies: 8 / 12 is 66.66..., cut to 66.6; 3 / 12 is 25; 1 / 12 is
  // 8.333..., cut to 8.33. RowMark50 is there although only four rows are in use.
  const struct {
    const char* name;
    const char* text;
  } expected[] = {{"PaintingName", "Harbour"},
                  {"ColorCount", "4"},
                  {"CellCount", "7"},
                  {"RowMark24", "0."},
                  {"RowMark50", "z."},
                  {"cn0", "Set: Paint 1 [101] {66.6%}"},
                  {"cn1", "Set: Paint 2 [102] {25%}"},
                  {"cn2", "Set: Paint 3 [103] {8.33%}"},
                  {"cn3", "Set: Paint 4 [104] {0%}"}};
  for (const auto& [name, text] : expected) {
    const ChartLabel* label = FindLabel(chart, name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text, text) << name;
  }
  EXPECT_EQ(FindLabel(chart, "cn4"), nullptr);
}

TEST(FillColorChart, ShowsTheFixedLabelsAndEveryRowMarkWhateverTheRowsInUse) {
  ProgramData data = ChartPicture();
  const ColorChartContent chart = FillColorChart(data);
  for (const auto& [name, text] : documented::kChartFixedLabels) {
    const ChartLabel* label = FindLabel(chart, name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text, text) << name;
  }
  for (int k = 1; k <= kChartRows; ++k) {
    const ChartLabel* mark = FindLabel(chart, "RowMark" + std::to_string(k));
    ASSERT_NE(mark, nullptr) << k;
    EXPECT_EQ(mark->text, documented::kChartRowMarks[static_cast<std::size_t>(k - 1)]) << k;
  }
}

TEST(FillColorChart, ListsOnlyTheChosenFinalPaintCountWhileTheHeadingCountsAll) {
  ProgramData data = ChartPicture();
  // Sixteen blank paints bring the palette to 20, more than the final count of 16 set by
  // ChartPicture. The rows therefore end at cn15, while the heading still says 20.
  for (int p = 5; p <= 20; ++p) data.PaintColors.append(PaintRecord{});
  const ColorChartContent chart = FillColorChart(data);
  EXPECT_EQ(chart.swatches.size(), 16u);
  EXPECT_EQ(FindLabel(chart, "ColorCount")->text, "20");
  EXPECT_NE(FindLabel(chart, "cn15"), nullptr);
  EXPECT_EQ(FindLabel(chart, "cn16"), nullptr);
}

TEST(FillColorChart, AnUpToFiftyPaintChartKeepsTheWindowsLayoutAndHasNoNote) {
  ProgramData data = ChartPicture();
  // Without this the final count of 16 would end the list early, and the full fifty rows would not
  // be tested.
  data.MaxFinalColors = 50;
  for (int p = 5; p <= 50; ++p) data.PaintColors.append(PaintRecord{});
  const ColorChartContent chart = FillColorChart(data);
  EXPECT_EQ(chart.swatches.size(), 50u);
  EXPECT_EQ(chart.swatches[49].rect, (ChartRect{344, 56 + 24 * 24, 25, 25}));
  EXPECT_EQ(chart.height, 686);
  EXPECT_EQ(chart.saveButton, (ChartRect{416, 664, 81, 17}));
  EXPECT_EQ(chart.closeButton, (ChartRect{528, 664, 81, 17}));
  EXPECT_EQ(FindLabel(chart, "SymbolNote"), nullptr);
  EXPECT_EQ(FindLabel(chart, "RowMark51"), nullptr);
}

TEST(FillColorChart, ListsEveryPaintOfALargerPaletteAndNamesThoseWithoutSymbols) {
  // A conversion keeping all 55 paints with the final count 16.
  ProgramData data = ChartPicture();
  for (int p = 5; p <= 55; ++p) {
    PaintRecord paint;
    paint.Mfg = "Set";
    paint.ColorName = "Paint " + std::to_string(p);
    paint.PartNumber = std::to_string(100 + p);
    data.PaintColors.append(paint);
  }
  const ColorChartContent chart = FillColorChart(data);
  ASSERT_EQ(chart.swatches.size(), 55u);
  EXPECT_EQ(chart.swatches[54].name, "c54");
  EXPECT_EQ(chart.swatches[54].rect, (ChartRect{344, 56 + 24 * 26, 25, 25}));
  EXPECT_EQ(FindLabel(chart, "cn54")->text, "Set: Paint 55 [155] {0%}");
  EXPECT_EQ(FindLabel(chart, "cn54")->rect, (ChartRect{376, 64 + 24 * 26, 249, 17}));
  EXPECT_EQ(FindLabel(chart, "RowMark50")->text, "z.");
  // The symbols end with row 50, so these rows carry a dash, which the note below the columns
  // explains.
  for (int k = 51; k <= 55; ++k) {
    const ChartLabel* mark = FindLabel(chart, "RowMark" + std::to_string(k));
    ASSERT_NE(mark, nullptr) << k;
    EXPECT_EQ(mark->text, "-") << k;
  }
  EXPECT_EQ(FindLabel(chart, "RowMark56"), nullptr);
  const ChartLabel* note = FindLabel(chart, "SymbolNote");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text,
            "Paints 51 to 55 have no symbol (rows marked -) on the sheet: their areas there are "
            "left blank.");
  EXPECT_EQ(note->rect, (ChartRect{24, 64 + 24 * 28, 588, 17}));
  // The height and both buttons move by the same 96 pixels: three extra rows and the note line.
  EXPECT_EQ(chart.height, 686 + 24 * 4);
  EXPECT_EQ(chart.saveButton, (ChartRect{416, 664 + 24 * 4, 81, 17}));
  EXPECT_EQ(chart.closeButton, (ChartRect{528, 664 + 24 * 4, 81, 17}));
}

// ChartPicture with paint 2 mixed from paints 1 and 3, and paint 4 from paints 1, 2 and 3.
ProgramData MixedChartPicture() {
  ProgramData data = ChartPicture();
  // A reference to the palette, not a copy. Both mixes are therefore made before either is stored;
  // otherwise the fourth would take in paint 2 after it had become a mix itself.
  const Palette& plain = data.PaintColors;
  const PaintRecord second = MixedPaint({PartOf(plain[1], 2), PartOf(plain[3], 1)}, {1, 2, 3});
  const PaintRecord fourth =
      MixedPaint({PartOf(plain[1], 1), PartOf(plain[2], 1), PartOf(plain[3], 4)}, {4, 5, 6});
  data.PaintColors[2] = second;
  data.PaintColors[4] = fourth;
  return data;
}

TEST(FillColorChart, GivesEachMixedColoursRecipeUnderTheColumnsAndMovesTheButtonsDown) {
  ProgramData data = MixedChartPicture();
  const ColorChartContent chart = FillColorChart(data);
  // The rows are as for paints; the recipes follow where the buttons were, 36 pixels apart.
  EXPECT_EQ(FindLabel(chart, "cn1")->text, "Mix: Paint 1 + Paint 3 [2:1] {25%}");
  // The number in a name is the paint's less one, so RecipeMark1 carries the mark of paint 2. Each
  // mark sits 8 pixels below the top of its recipe: 672 for 664 and 708 for 700.
  const struct {
    const char* name;
    std::string text;
    ChartRect rect;
    int lines;
  } expected[] = {
      {"RecipeMark1", "2.", {24, 672, 17, 17}, 1},
      {"rn1", "2 parts Set Paint 1 101 + 1 part Set Paint 3 103 {25%}", {72, 664, 552, 34}, 2},
      {"RecipeMark3", "4.", {24, 708, 17, 17}, 1},
      {"rn3",
       "1 part Set Paint 1 101 + 1 part Set Paint 2 102 + 4 parts Set Paint 3 103 {0%}",
       {72, 700, 552, 34},
       2},
  };
  for (const auto& [name, text, rect, lines] : expected) {
    const ChartLabel* label = FindLabel(chart, name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text, text) << name;
    EXPECT_EQ(label->rect, rect) << name;
    EXPECT_EQ(label->lines, lines) << name;
  }
  // Plain paints 1 and 3 get no recipe, and leave no gap between those of the mixes.
  EXPECT_EQ(FindLabel(chart, "rn0"), nullptr);
  EXPECT_EQ(FindLabel(chart, "rn2"), nullptr);
  ASSERT_EQ(chart.swatches.size(), 6u);
  // The recipes' swatches come after the four of the rows, hence indexes 4 and 5.
  EXPECT_EQ(chart.swatches[4], (ChartSwatch{"rc1", RGB(1, 2, 3), {40, 664, 25, 25}}));
  EXPECT_EQ(chart.swatches[5], (ChartSwatch{"rc3", RGB(4, 5, 6), {40, 700, 25, 25}}));
  // Two recipes of 36 pixels and a margin of 8 make 80, the distance by which the buttons move as
  // well.
  EXPECT_EQ(chart.height, 686 + 2 * 36 + 8);
  EXPECT_EQ(chart.saveButton, (ChartRect{416, 664 + 80, 81, 17}));
  EXPECT_EQ(chart.closeButton, (ChartRect{528, 664 + 80, 81, 17}));
}

TEST(FillColorChart, ListsTheRecipesUnderTheNoteOfALargerPalette) {
  ProgramData data = MixedChartPicture();
  // Paints 5 to 54 are copies of plain paint 1 and paint 55 is a copy of the mixed paint 4, so
  // exactly paints 2, 4 and 55 have recipes.
  for (int p = 5; p <= 55; ++p) data.PaintColors.append(data.PaintColors[p == 55 ? 4 : 1]);
  const ColorChartContent chart = FillColorChart(data);
  // 28 rows a column and the note line: the recipes begin 24 * 4 pixels lower.
  const ChartLabel* first = FindLabel(chart, "rn1");
  const ChartLabel* mark = FindLabel(chart, "RecipeMark54");
  const ChartLabel* last = FindLabel(chart, "rn54");
  ASSERT_TRUE(first && mark && last);
  EXPECT_EQ(first->rect, (ChartRect{72, 664 + 96, 552, 34}));
  // A recipe takes over the mark of its paint's row, and paint 55 has no symbol.
  EXPECT_EQ(mark->text, "-");
  // The third recipe lies two steps of 36 below the first, at 664 + 96 + 72 = 832.
  EXPECT_EQ(last->rect, (ChartRect{72, 664 + 96 + 2 * 36, 552, 34}));
  EXPECT_EQ(chart.height, 686 + 96 + 3 * 36 + 8);
  EXPECT_EQ(chart.saveButton.y, 664 + 96 + 3 * 36 + 8);
}

}  // namespace
}  // namespace tessaro
