// The fonts of every PDF the program writes, read back from the file: each font a page uses has
// its TrueType program embedded, so that the file prints alike without the fonts installed.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "mixing/mixed_paint.h"
#include "output/match_chart_pdf.h"
#include "output/mixing_card.h"
#include "output/output_fixtures.h"
#include "output/pattern_pdf.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

// Three stipples in a row: a paint and two colours mixed of the palette's paints.
ProgramData MixedRow() {
  constexpr int kSize = 4;
  ProgramData data = testing::PictureData(kSize, 3, 1, 3);
  // Both are copies, taken before slots 2 and 3 are overwritten below: the second mixture still
  // gets the plain white, although slot 3 held it.
  const PaintRecord umber = data.PaintColors[2], white = data.PaintColors[3];
  data.PaintColors[2] = MixedPaint({PartOf(umber, 2), PartOf(white, 1)}, {90, 80, 70});
  data.PaintColors[3] = MixedPaint({PartOf(data.PaintColors[1], 1), PartOf(white, 4)}, {1, 2, 3});
  for (int column = 1; column <= 3; ++column) {
    data.StippleGrid(column, 1).Paint = static_cast<std::int16_t>(column);
    // Neighbours share a boundary coordinate: with a size of 4, column 1 runs from 1 to 5 across,
    // column 2 from 5 to 9 and column 3 from 9 to 13.
    testing::RecordPaint(data, (column - 1) * kSize + 1, 1, column * kSize + 1, kSize + 1, column);
  }
  return data;
}

// One line at least of each kind used here, the last with an accented letter and a euro sign, so
// that the chart also has text outside ASCII.
std::vector<ChartLine> ChartLines() {
  return {{ChartLine::Kind::Blank, "", std::nullopt},
          {ChartLine::Kind::Title, "All Color Matches for beach", std::nullopt},
          {ChartLine::Kind::Paint, "Greys Grey 0 G0", RGB(0, 0, 0)},
          {ChartLine::Kind::Blank, "", std::nullopt},
          {ChartLine::Kind::Candidate, "     Greys Caf\u00e9 \u20ac 5", RGB(40, 40, 40)}};
}

TEST(PdfFonts, EveryFontAPageUsesIsEmbedded) {
  testing::TemporaryFolder folder;
  // The writers take different arguments; each is wrapped to take just the path and return its
  // Status, so that one loop checks them all.
  const struct {
    const char* name;
    std::function<Status(const std::filesystem::path&)> write;
  } documents[] = {
      {"pattern",
       [](const std::filesystem::path& path) {
         ProgramData data = MixedRow();
         SilentProgress progress;
         return SavePatternPdf(data, path, {}, progress);
       }},
      {"mixing card",
       [](const std::filesystem::path& path) { return WriteMixingCard(MixedRow(), path, {}); }},
      {"match chart",
       [](const std::filesystem::path& path) {
         return SaveColorMatchChartPdf(path, ChartLines(), "All Color Matches for beach");
       }},
  };
  for (const auto& document : documents) {
    const std::filesystem::path pdf = folder / (std::string(document.name) + ".pdf");
    const Status written = document.write(pdf);
    // Stops here on a failure, since there would be no sound file to read back.
    ASSERT_TRUE(written.ok()) << written.message();
    std::string error;
    const std::vector<testing::PdfPage> pages =
        testing::ReadPdfPages(testing::ReadFile(pdf), error);
    ASSERT_TRUE(error.empty()) << document.name << ": " << error;
    // Starts empty for each document, so that none passes on fonts another one used.
    std::set<std::string> fonts;
    for (const testing::PdfPage& page : pages) {
      for (const testing::PdfTextRun& run : page.texts) {
        fonts.insert(run.font);
        EXPECT_TRUE(run.embedded) << document.name << ": " << run.font << " shows " << run.text;
      }
    }
    // Equality also catches a file without pages or text, where the loop above checks nothing, and
    // a third font, even an embedded one.
    EXPECT_EQ(fonts, (std::set<std::string>{"LiberationSans", "LiberationSans-Bold"}))
        << document.name;
  }
}

}  // namespace
}  // namespace tessaro
