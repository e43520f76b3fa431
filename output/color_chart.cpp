/*
 * Builds the chart as plain data, a list of labels and swatches with fixed pixel rectangles,
 * without drawing anything. FillColorChart drives it: it counts the stipples into the paints'
 * tallies, decides how many rows are listed, derives the rows per column from that and places
 * everything by that number. Rows beyond the normal columns, and then the recipes, push the
 * buttons and the bottom edge down. The tallies have to be counted before the shares are computed,
 * as the shares are read from them.
 */
#include "output/color_chart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "mixing/mixed_paint.h"
#include "output/unlabelled_paints.h"
#include "program/symbol_shapes.h"

namespace tessaro {

// Slot 0 is empty so that row k reads entry k directly.
const std::array<const char*, kChartRows + 1> kChartRowMarks = {
    "",   "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "A.", "B.", "C.",
    "D.", "E.", "F.", "G.", "H.", "I.", "J.", "K.", "L.", "M.", "N.", "0.", "P.",
    "R.", "S.", "T.", "U.", "W.", "X.", "Y.", "Z.", "a.", "c.", "d.", "e.", "f.",
    "g.", "k.", "m.", "n.", "r.", "s.", "t.", "u.", "w.", "x.", "y.", "z."};

const ChartRect kChartSaveButton{416, 664, 81, 17};
const ChartRect kChartCloseButton{528, 664, 81, 17};

namespace {

constexpr int kRowPitch = 24;

// Rows 1..rowsPerColumn fill the left half of the chart, the others the right half.
bool InLeftHalf(int k, int rowsPerColumn) { return k <= rowsPerColumn; }
// With 25 rows a column, row 25 lies 24 * 24 = 576 pixels down and row 26 is back at 0, the top of
// the right half.
int RowOffset(int k, int rowsPerColumn) { return kRowPitch * ((k - 1) % rowsPerColumn); }

ChartRect MovedDown(ChartRect rect, int by) {
  rect.y += by;
  return rect;
}

constexpr int kRecipePitch = 36;
// Between the last recipe and the buttons.
constexpr int kRecipesGap = 8;

const char* RowMark(int k) { return k <= kChartRows ? kChartRowMarks[k] : kNoSymbolRowMark; }

// A row in use whose colour is mixed, with its share.
struct MixedRow {
  int k = 0;
  float share = 0;
};

// Names carry the row's index and positions the entry's: mixed rows 3 and 7 give "rc2" and "rc6",
// placed as entries 0 and 1, directly under each other.
void AddRecipes(ColorChartContent& chart, const Palette& paints, const std::vector<MixedRow>& mixed,
                int top) {
  for (std::size_t entry = 0; entry < mixed.size(); ++entry) {
    const int e = static_cast<int>(entry);
    const auto [k, share] = mixed[entry];
    const std::string index = std::to_string(k - 1);
    chart.labels.push_back(
        {"RecipeMark" + index, RowMark(k), ChartRecipeMarkRect(e, top), std::nullopt});
    chart.swatches.push_back({"rc" + index, paints[k].color(), ChartRecipeSwatchRect(e, top)});
    chart.labels.push_back({"rn" + index, DescribeRecipe(paints[k], share), ChartRecipeRect(e, top),
                            std::nullopt, kChartRecipeLines});
  }
}

}  // namespace

ChartRect ChartRowMarkRect(int k, int rowsPerColumn) {
  return {InLeftHalf(k, rowsPerColumn) ? 24 : 320, 64 + RowOffset(k, rowsPerColumn), 17, 17};
}

// Swatches start 8 pixels above their row's text, which centres them on it. They are 25 high at a
// pitch of 24, so neighbours share one pixel line, where their frames coincide.
ChartRect ChartSwatchRect(int k, int rowsPerColumn) {
  return {InLeftHalf(k, rowsPerColumn) ? 40 : 344, 56 + RowOffset(k, rowsPerColumn), 25, 25};
}

ChartRect ChartDescriptionRect(int k, int rowsPerColumn) {
  return InLeftHalf(k, rowsPerColumn) ? ChartRect{72, 64 + RowOffset(k, rowsPerColumn), 241, 17}
                                      : ChartRect{376, 64 + RowOffset(k, rowsPerColumn), 249, 17};
}

// Halves are rounded up so that an odd row finds room on the left: 51 rows give 26 a column, and
// 50 or fewer give 25.
int ChartRowsPerColumn(int rows) { return std::max(kChartRowsPerColumn, (rows + 1) / 2); }

// For 26 rows a column this is 24 for the extra row plus 24 for the note, 48 in all.
int ChartExtraHeight(int rowsPerColumn) {
  if (rowsPerColumn <= kChartRowsPerColumn) return 0;
  return kRowPitch * (rowsPerColumn - kChartRowsPerColumn) + kRowPitch;
}

ChartRect ChartNoteRect(int rowsPerColumn) { return {24, 64 + kRowPitch * rowsPerColumn, 588, 17}; }

ChartRect ChartRecipeMarkRect(int entry, int top) {
  return {24, top + 8 + kRecipePitch * entry, 17, 17};
}

ChartRect ChartRecipeSwatchRect(int entry, int top) {
  return {40, top + kRecipePitch * entry, 25, 25};
}

// Two lines of 17 pixels take 34, which stays within the pitch of 36, so entries do not overlap.
ChartRect ChartRecipeRect(int entry, int top) {
  return {72, top + kRecipePitch * entry, 552, 17 * kChartRecipeLines};
}

// Without entries the gap is dropped too, so the chart keeps its height. Two entries take 2 * 36 +
// 8 = 80.
int ChartRecipesHeight(int entries) {
  return entries == 0 ? 0 : kRecipePitch * entries + kRecipesGap;
}

std::vector<std::int32_t> CountStipples(const ProgramData& data) {
  const int paintCount = data.PaintColors.count();
  std::vector<std::int32_t> tallies(static_cast<std::size_t>(paintCount) + 1, 0);
  for (int y = 1; y <= data.GridRows; ++y) {
    for (int x = 1; x <= data.GridColumns; ++x) {
      const int paint = data.StippleGrid(x, y).Paint;
      // Stipples whose paint is outside the palette are passed over, which keeps the index in
      // range; the tallies can then add up to less than the grid.
      if (paint >= 1 && paint <= paintCount) ++tallies[static_cast<std::size_t>(paint)];
    }
  }
  return tallies;
}

void CountColors(ProgramData& data) {
  const std::vector<std::int32_t> tallies = CountStipples(data);
  for (int p = 1; p <= data.PaintColors.count(); ++p) {
    data.PaintColors[p].Tally = tallies[static_cast<std::size_t>(p)];
  }
}

int ChartRowsInUse(int maxFinalColors, int paintColorCount) {
  if (paintColorCount > kSymbolCount) return paintColorCount;
  // Another choice than these four falls back to the palette's size. With 20 paints, a choice of
  // 16 lists 16 rows, while 32 is cut to 20 and 24 gives 20 as well.
  const bool offered =
      maxFinalColors == 16 || maxFinalColors == 32 || maxFinalColors == 40 || maxFinalColors == 50;
  int rows = offered ? maxFinalColors : paintColorCount;
  if (rows > paintColorCount) rows = paintColorCount;
  if (rows > kChartRows) rows = kChartRows;
  return rows;
}

float PaintShare(std::int32_t tally, int gridColumns, int gridRows) {
  const std::int32_t stipples = gridColumns * gridRows;
  // An empty grid has a share of 0 instead of a division by zero.
  if (stipples <= 0) return 0.0f;
  // Dividing before multiplying, both in single precision, settles the last digits shown; another
  // order could round differently.
  const float fraction = static_cast<float>(tally) / static_cast<float>(stipples);
  return fraction * 100.0f;
}

std::string SingleText(float value) {
  // Negative zero compares equal as well, so it prints without a sign.
  if (value == 0.0f) return "0";
  // Seven significant digits as d.dddddde±x: round once, then place the decimal point.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.6e", static_cast<double>(value));
  const bool negative = scientific[0] == '-';
  // Past the sign the layout is fixed: for 12.5 it is "1.250000e+01", with the first digit at 0,
  // six more from 2 and the exponent with its sign from 9.
  const char* mantissa = scientific + (negative ? 1 : 0);
  std::string digits;
  digits += mantissa[0];
  digits.append(mantissa + 2, 6);
  const int exponent = std::atoi(mantissa + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = negative ? "-" : "";
  // 0.5 has exponent -1 and needs no zero after the point, giving ".5"; 0.05 has -2 and needs one,
  // giving ".05".
  if (exponent < 0) {
    text += '.';
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
    return text;
  }
  // 12.5 leaves digits "125" and exponent 1, so two digits go before the point. 100 leaves "1" and
  // exponent 2, so two zeros are added to make three digits.
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    text += digits;
    text.append(integerDigits - digits.size(), '0');
  } else {
    text += digits.substr(0, integerDigits);
    text += '.';
    text += digits.substr(integerDigits);
  }
  return text;
}

std::string PercentText(float share) { return SingleText(share).substr(0, 4) + "%"; }

PaintDescription DescribePaint(const PaintRecord& paint, float share) {
  return {paint.Mfg, paint.ColorName, " [" + paint.PartNumber + "] {" + PercentText(share) + "}"};
}

std::string DescribeRecipe(const PaintRecord& paint, float share) {
  return RecipeText(paint) + " {" + PercentText(share) + "}";
}

ColorChartContent FillColorChart(ProgramData& data) {
  ColorChartContent chart;
  auto label = [&chart](std::string name, std::string text, ChartRect rect) {
    chart.labels.push_back({std::move(name), std::move(text), rect, std::nullopt});
  };
  label("Label1", "Color Chart For", {24, 16, 81, 17});
  label("PaintingName", data.PhotoName, {112, 16, 113, 17});
  label("Label2", "Contains", {232, 16, 49, 17});
  label("ColorCount", std::to_string(data.PaintColors.count()), {280, 16, 57, 17});
  label("Label3", "Colors", {336, 16, 49, 17});
  label("Label4", "There are", {424, 16, 57, 17});
  label("CellCount", std::to_string(data.CellTotal), {480, 16, 49, 17});
  label("Label5", "areas to paint.", {536, 16, 73, 17});
  label("Label24", "Name", {112, 40, 49, 17});
  // Must come before the rows are filled, since their shares use Tally; it overwrites the old
  // counts, so filling the chart again does not add to them.
  CountColors(data);
  const int rows = ChartRowsInUse(data.MaxFinalColors, data.PaintColors.count());
  const int perColumn = ChartRowsPerColumn(rows);
  // The 50 fixed marks appear even where no paint uses the row; only swatches and descriptions
  // stop at rows.
  for (int k = 1; k <= std::max(rows, kChartRows); ++k) {
    label("RowMark" + std::to_string(k), RowMark(k), ChartRowMarkRect(k, perColumn));
  }
  std::vector<MixedRow> mixed;
  for (int k = 1; k <= rows; ++k) {
    const PaintRecord& paint = data.PaintColors[k];
    const std::string index = std::to_string(k - 1);
    chart.swatches.push_back({"c" + index, paint.color(), ChartSwatchRect(k, perColumn)});
    const float share = PaintShare(paint.Tally, data.GridColumns, data.GridRows);
    const PaintDescription description = DescribePaint(paint, share);
    // The label gets both the whole text and its parts, because shortening a description needs to
    // know where the maker and the name end.
    chart.labels.push_back(
        {"cn" + index, description.text(), ChartDescriptionRect(k, perColumn), description});
    if (paint.mixed()) mixed.push_back({k, share});
  }
  if (const std::string none = NoSymbolText(data.PaintColors.count()); !none.empty()) {
    label("SymbolNote",
          none + " (rows marked " + kNoSymbolRowMark +
              ") on the sheet: their areas there are left blank.",
          ChartNoteRect(perColumn));
  }
  // Recipes begin where the save button would stand without them, so the extra rows and the note
  // have to be counted into top first.
  AddRecipes(chart, data.PaintColors, mixed, kChartSaveButton.y + ChartExtraHeight(perColumn));
  // With 52 rows and two mixed colours this is 48 + 80 = 128: the recipes start at 712, the
  // buttons move from 664 to 792 and the height becomes 814.
  const int extra =
      ChartExtraHeight(perColumn) + ChartRecipesHeight(static_cast<int>(mixed.size()));
  chart.height = kChartHeight + extra;
  chart.saveButton = MovedDown(kChartSaveButton, extra);
  chart.closeButton = MovedDown(kChartCloseButton, extra);
  return chart;
}

}  // namespace tessaro
