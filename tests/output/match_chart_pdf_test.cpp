// The colour match chart's PDF read back from the file: a line that fits the page's width is
// printed whole, a longer one is cut and ends in an ellipsis.
#include "output/match_chart_pdf.h"

#include <gtest/gtest.h>

#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

TEST(MatchChartPdf, ALineTooLongForThePageEndsInAnEllipsis) {
  const std::string fits = "Greys Grey 1 G40";
  std::string longer = "Greys";
  for (int k = 0; k < 40; ++k) longer += " Very Long Name";
  const std::vector<ChartLine> lines = {
      {ChartLine::Kind::Title, "All Color Matches for beach", std::nullopt},
      {ChartLine::Kind::Paint, fits, RGB(40, 40, 40)},
      {ChartLine::Kind::Candidate, "     " + longer, RGB(80, 80, 80)}};
  testing::TemporaryFolder folder;
  const std::filesystem::path pdf = folder / "chart.pdf";
  ASSERT_TRUE(SaveColorMatchChartPdf(pdf, lines, "chart").ok());
  std::string error;
  const std::vector<testing::PdfPage> pages = testing::ReadPdfPages(testing::ReadFile(pdf), error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].texts.size(), 3u);
  EXPECT_EQ(pages[0].texts[0].text, "All Color Matches for beach");
  EXPECT_EQ(pages[0].texts[1].text, fits);
  // The candidate's leading blanks are its indent; its text is cut where the page ends (an A4
  // line holds some 90 letters at 11 points), the ellipsis being 0x85 in WinAnsiEncoding.
  const std::string& cut = pages[0].texts[2].text;
  ASSERT_GT(cut.size(), 40u);
  EXPECT_LT(cut.size(), 120u);
  EXPECT_EQ(cut.back(), '\x85');
  EXPECT_EQ(longer.compare(0, cut.size() - 1, cut, 0, cut.size() - 1), 0) << cut;
}

}  // namespace
}  // namespace tessaro
