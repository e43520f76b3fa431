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

// Row k (1..50) of the chart: its fixed mark, its swatch and its description label.
ChartRect ChartRowMarkRect(int k);
ChartRect ChartSwatchRect(int k);
ChartRect ChartDescriptionRect(int k);
extern const ChartRect kChartSaveButton;
extern const ChartRect kChartCloseButton;

// The row marks "1." .. "z."; row 24 shows the digit zero, like the symbol of paint 24.
extern const std::array<const char*, kChartRows + 1> kChartRowMarks;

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
  bool operator==(const ChartLabel&) const = default;
};

struct ChartSwatch {
  std::string name;  // "c0" .. "c49"
  ColorValue color = kBlack;
  ChartRect rect;
  bool operator==(const ChartSwatch&) const = default;
};

// What the chart shows: the heading, the 50 row marks and, for the rows in use, the swatches and
// descriptions. The window and the saved image are both made from it.
struct ColorChartContent {
  std::vector<ChartLabel> labels;
  std::vector<ChartSwatch> swatches;
  bool operator==(const ColorChartContent&) const = default;
};

// The number of stipples of every paint of PaintColors, by index; slot 0 is unused.
std::vector<std::int32_t> CountStipples(const ProgramData& data);
// Counts the stipples of every paint of PaintColors into its Tally.
void CountColors(ProgramData& data);

// How many rows the chart lists: the chosen final paint count, at most the palette's size and
// the window's 50 rows.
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

// Fills the chart from the current picture (this also counts the paints' stipples into Tally).
ColorChartContent FillColorChart(ProgramData& data);

}  // namespace tessaro
