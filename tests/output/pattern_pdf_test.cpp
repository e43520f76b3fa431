// The pattern PDF of a painted picture, read back from the written file with a small reader of
// its page tree and content streams: what the legend pages print.
#include "output/pattern_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mixing/mixed_paint.h"
#include "output/output_fixtures.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

// The symbols of paints 1 to 50 as the program defines them: digits and letters without O, Q and
// V, the digit zero for paint 24.
constexpr char kFiftySymbols[] = "123456789ABCDEFGHIJKLMN0PRSTUWXYZacdefgkmnrstuwxyz";
static_assert(sizeof(kFiftySymbols) == 50 + 1);

// A Hard picture of 10 x 5 stipples, each stipple of its own paint of the 50: paint
// (row - 1) * 10 + column, recorded on the stipple's pixels from column and row 1 on.
ProgramData FiftyPaints() {
  constexpr int kSize = 4;
  ProgramData data = testing::PictureData(kSize, 10, 5, 50);
  for (int row = 1; row <= 5; ++row) {
    for (int column = 1; column <= 10; ++column) {
      const int paint = (row - 1) * 10 + column;
      data.StippleGrid(column, row).Paint = static_cast<std::int16_t>(paint);
      testing::RecordPaint(data, (column - 1) * kSize + 1, (row - 1) * kSize + 1,
                           column * kSize + 1, row * kSize + 1, paint);
    }
  }
  return data;
}

// The legend's pages are those headed "Paints" in bold; each row there shows its symbol in bold,
// then its paint's description in the regular font, in lines that are joined here by a blank.
struct LegendRow {
  std::string symbol;
  std::string description;
};

std::vector<LegendRow> LegendRows(const std::vector<testing::PdfPage>& pages) {
  std::vector<LegendRow> rows;
  for (const testing::PdfPage& page : pages) {
    const auto& texts = page.texts;
    const bool legend = std::any_of(texts.begin(), texts.end(), [](const testing::PdfTextRun& t) {
      return t.font == "LiberationSans-Bold" && t.text == "Paints";
    });
    if (!legend) continue;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      if (texts[k].font != "LiberationSans-Bold" || texts[k].text == "Paints") continue;
      LegendRow row{texts[k].text, {}};
      for (std::size_t line = k + 1; line < texts.size() && texts[line].font == "LiberationSans";
           ++line) {
        row.description += (row.description.empty() ? "" : " ") + texts[line].text;
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The legend rows of the picture's pattern PDF as written on default paper; none when the file
// cannot be written or read back (which fails the test).
std::vector<LegendRow> SavedLegend(ProgramData& data) {
  testing::TemporaryFolder folder;
  const std::filesystem::path pdf = folder / "pattern.pdf";
  SilentProgress progress;
  const Status saved = SavePatternPdf(data, pdf, {}, progress);
  EXPECT_TRUE(saved.ok()) << saved.message();
  std::string error;
  const std::vector<testing::PdfPage> pages = testing::ReadPdfPages(testing::ReadFile(pdf), error);
  EXPECT_TRUE(error.empty()) << error;
  return LegendRows(pages);
}

TEST(PatternPdfLegend, ShowsEachOfFiftyPaintsWithItsOwnSymbolOnce) {
  ProgramData data = FiftyPaints();
  const std::vector<LegendRow> rows = SavedLegend(data);
  ASSERT_EQ(rows.size(), 50u);
  std::string symbols;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int paint = static_cast<int>(k) + 1;
    symbols += rows[k].symbol;
    EXPECT_EQ(rows[k].symbol, std::string(1, kFiftySymbols[k])) << "paint " << paint;
    const std::string name = "Studio: Colour " + std::to_string(paint) + " [";
    EXPECT_EQ(rows[k].description.substr(0, name.size()), name) << "paint " << paint;
  }
  // Each symbol once: sorted, the legend's symbols are the fifty, none twice and none left out.
  std::string sorted = symbols, expected = kFiftySymbols;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

// A picture of three stipples in a row, of a paint, a mix of two paints and a mix of three: the
// mixed colours' rows give the recipe after the description, wrapped within the legend's
// column; the paint's row is as before.
TEST(PatternPdfLegend, GivesEachMixedColoursRecipeInItsRow) {
  constexpr int kSize = 4;
  ProgramData data = testing::PictureData(kSize, 3, 1, 3);
  const PaintRecord umber = data.PaintColors[2], white = data.PaintColors[3];
  data.PaintColors[2] = MixedPaint({PartOf(umber, 2), PartOf(white, 1)}, {90, 80, 70});
  data.PaintColors[3] =
      MixedPaint({PartOf(data.PaintColors[1], 1), PartOf(umber, 1), PartOf(white, 4)}, {1, 2, 3});
  for (int column = 1; column <= 3; ++column) {
    data.StippleGrid(column, 1).Paint = static_cast<std::int16_t>(column);
    testing::RecordPaint(data, (column - 1) * kSize + 1, 1, column * kSize + 1, kSize + 1, column);
  }
  const std::vector<LegendRow> rows = SavedLegend(data);
  ASSERT_EQ(rows.size(), 3u);
  const std::string dash = "\x97";  // the em dash in WinAnsi
  const std::pair<const char*, std::string> expected[] = {
      {"1", "Studio: Colour 1 [1001] {33.3%}"},
      {"2", "Mix: Colour 2 + Colour 3 [2:1] {33.3%} " + dash +
                " 2 parts Studio Colour 2 1002 + 1 part Studio Colour 3 1003"},
      {"3", "Mix: Colour 1 + Colour 2 + Colour 3 [1:1:4] {33.3%} " + dash +
                " 1 part Studio Colour 1 1001 + 1 part Studio Colour 2 1002 + 4 parts Studio "
                "Colour 3 1003"},
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].symbol, expected[k].first);
    EXPECT_EQ(rows[k].description, expected[k].second);
  }
}

}  // namespace
}  // namespace tessaro
