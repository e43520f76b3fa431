#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/color.h"
#include "program/program_data.h"

namespace tessaro {

// A control's place in the chart window's content area, in pixels.
struct ChartRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ChartRect&) const = default;
};

constexpr int kChartWidth = 636;
constexpr int kChartHeight = 686;
constexpr int kChartRows = 50;
constexpr int kChartRowsPerColumn = 25;

// Row k (1..) of the chart: its fixed mark, its swatch and its description label. The window's
// two columns hold 25 rows each; a palette of more paints than have symbols lengthens both
// columns to rowsPerColumn.
ChartRect ChartRowMarkRect(int k, int rowsPerColumn = kChartRowsPerColumn);
ChartRect ChartSwatchRect(int k, int rowsPerColumn = kChartRowsPerColumn);
ChartRect ChartDescriptionRect(int k, int rowsPerColumn = kChartRowsPerColumn);
extern const ChartRect kChartSaveButton;
extern const ChartRect kChartCloseButton;

// The rows a column holds for a chart of rows rows: 25, or half of them when there are more.
int ChartRowsPerColumn(int rows);
// How far a chart of rowsPerColumn rows a column moves the buttons and its bottom edge down: by
// its extra rows and a line for the note on the paints without symbols.
int ChartExtraHeight(int rowsPerColumn);
// The note's place: the line under both columns.
ChartRect ChartNoteRect(int rowsPerColumn);

// A palette holding mixed colours adds the recipes under both columns (and the note), where the
// buttons were, one entry a mixed colour in the rows' order: its row mark, swatch and recipe with
// its share, in two lines. The buttons and the bottom edge move down by the entries and a gap.
ChartRect ChartRecipeMarkRect(int entry, int top);  // entry from 0; top where the first begins
ChartRect ChartRecipeSwatchRect(int entry, int top);
ChartRect ChartRecipeRect(int entry, int top);
int ChartRecipesHeight(int entries);
inline constexpr int kChartRecipeLines = 2;

// The row marks "1." .. "z."; row 24 shows the digit zero, like the symbol of paint 24.
extern const std::array<const char*, kChartRows + 1> kChartRowMarks;
// The mark of a row beyond 50, whose paint has no symbol.
inline constexpr const char* kNoSymbolRowMark = "-";

// A paint's description on the chart in the parts that give way, in this order, when it is too
// long for its label: the maker, then the colour name; the part number and share always stay.
struct PaintDescription {
  std::string mfg;
  std::string colorName;
  std::string partAndShare;  // " [" + PartNumber + "] {" + percent text + "}"
  // Mfg + ": " + ColorName + partAndShare.
  std::string text() const { return mfg + ": " + colorName + partAndShare; }
  bool operator==(const PaintDescription&) const = default;
};

struct ChartLabel {
  std::string name;  // the control's name, e.g. "PaintingName" or "cn3"
  std::string text;
  ChartRect rect;
  std::optional<PaintDescription> description;  // the parts of a paint's description
  int lines = 1;                                // the lines the text may take, broken at blanks
  bool operator==(const ChartLabel&) const = default;
};

struct ChartSwatch {
  std::string name;  // "c0" .. "c49"
  ColorValue color = kBlack;
  ChartRect rect;
  bool operator==(const ChartSwatch&) const = default;
};

// What the chart shows: the heading, the 50 row marks (and one for each further row) and, for
// the rows in use, the swatches and descriptions; under a palette of more than 50 paints, the
// note "SymbolNote" naming the paints without symbols; under both, the recipe of each mixed
// colour in use ("RecipeMark<i>", swatch "rc<i>" and "rn<i>" for the colour of swatch "c<i>").
// The window and the saved image are both made from it.
struct ColorChartContent {
  std::vector<ChartLabel> labels;
  std::vector<ChartSwatch> swatches;
  int height = kChartHeight;  // the width is always kChartWidth
  ChartRect saveButton = kChartSaveButton;
  ChartRect closeButton = kChartCloseButton;
  bool operator==(const ColorChartContent&) const = default;
};

// The number of stipples of every paint of PaintColors, by index; slot 0 is unused.
std::vector<std::int32_t> CountStipples(const ProgramData& data);
// Counts the stipples of every paint of PaintColors into its Tally.
void CountColors(ProgramData& data);

// How many rows the chart lists: the chosen final paint count, at most the palette's size and
// the window's 50 rows; every paint of a palette of more paints than have symbols, so that the
// chart names the paints whose areas the sheet leaves blank.
int ChartRowsInUse(int maxFinalColors, int paintColorCount);

// The share of the picture in percent that tally stipples of a grid cover, in single precision.
float PaintShare(std::int32_t tally, int gridColumns, int gridRows);

// A single-precision value in plain decimal with up to seven significant digits, "." as the
// decimal point and no zero before it ("12.5", "33.33333", ".5", "100", "0").
std::string SingleText(float value);

// The chart's share text: the first four characters of the share's decimal text, then "%".
std::string PercentText(float share);

// Mfg + ": " + ColorName + " [" + PartNumber + "] {" + percent text + "}", in its parts.
PaintDescription DescribePaint(const PaintRecord& paint, float share);

// A mixed colour's recipe on the chart: RecipeText + " {" + percent text + "}".
std::string DescribeRecipe(const PaintRecord& paint, float share);

// Fills the chart from the current picture (this also counts the paints' stipples into Tally).
ColorChartContent FillColorChart(ProgramData& data);

}  // namespace tessaro
