// The pattern PDF of a painted picture, read back from the written file with a small reader of
// its page tree and content streams: what the legend pages print.
#include "output/pattern_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
// then its paint's description in the regular font.
struct LegendRow {
  std::string symbol;
  std::string description;
};

std::vector<LegendRow> LegendRows(const std::vector<testing::PdfPage>& pages) {
  std::vector<LegendRow> rows;
  for (const testing::PdfPage& page : pages) {
    const auto& texts = page.texts;
    const bool legend = std::any_of(texts.begin(), texts.end(), [](const testing::PdfTextRun& t) {
      return t.font == "Helvetica-Bold" && t.text == "Paints";
    });
    if (!legend) continue;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      if (texts[k].font != "Helvetica-Bold" || texts[k].text == "Paints") continue;
      rows.push_back({texts[k].text, k + 1 < texts.size() ? texts[k + 1].text : std::string()});
    }
  }
  return rows;
}

TEST(PatternPdfLegend, ShowsEachOfFiftyPaintsWithItsOwnSymbolOnce) {
  ProgramData data = FiftyPaints();
  testing::TemporaryFolder folder;
  const std::filesystem::path pdf = folder / "fifty.pdf";
  SilentProgress progress;
  ASSERT_TRUE(SavePatternPdf(data, pdf, {}, progress).ok());
  std::string error;
  const std::vector<testing::PdfPage> pages = testing::ReadPdfPages(testing::ReadFile(pdf), error);
  ASSERT_TRUE(error.empty()) << error;

  const std::vector<LegendRow> rows = LegendRows(pages);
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

}  // namespace
}  // namespace tessaro
