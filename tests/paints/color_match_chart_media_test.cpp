// The printed colour match chart, saved as PDF and read back with a PDF text tool.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "paints/color_match_chart.h"
#include "support/poppler_tools.h"
#include "support/test_folders.h"

namespace tessaro {

namespace {

PaintRecord Paint(int shade, const std::string& name) {
  PaintRecord paint;
  paint.Red = paint.Green = paint.Blue = static_cast<std::uint8_t>(shade);
  paint.Mfg = "Greys";
  paint.ColorName = name;
  paint.PartNumber = std::string("G").append(std::to_string(shade));
  return paint;
}

// A chart of count grey paints, each with the candidates of a set of six greys.
std::vector<ChartLine> GreyChart(int count) {
  Palette greys;
  for (int i = 0; i < 6; ++i)
    greys.append(Paint(40 * i, std::string("Grey ").append(std::to_string(i))));
  Palette current;
  for (int i = 1; i <= count; ++i) current.append(greys[1 + (i - 1) % 6]);
  ColorMatcher matcher(current);
  matcher.LoadSwapColors(greys, {"Greys"});
  return ColorMatchChart(matcher, "beach");
}

class ColorMatchChartPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "color_match_chart_media_test";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
  }
  testing::TemporaryFolder folder;
};

}  // namespace

TEST_F(ColorMatchChartPdf, HoldsEveryLineInItsOrder) {
  // Sixteen paints do not fit one page: the lines must also keep their order across pages.
  const std::vector<ChartLine> lines = GreyChart(16);
  const std::filesystem::path pdf = folder / "chart.pdf";
  ASSERT_TRUE(SaveColorMatchChartPdf(pdf, lines, "All Color Matches for beach").ok());

  QString error;
  const QStringList read = testing::PdfTextLines(pdf, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // Every line that shows text, in order: the title, then for each paint its line and four
  // candidates ("Greys Grey 0 G0" and so on).
  QStringList expected;
  for (const ChartLine& line : lines) {
    if (line.kind != ChartLine::Kind::Blank)
      expected << QString::fromStdString(line.text).trimmed();
  }
  ASSERT_EQ(expected.size(), 1 + 16 * 5);
  EXPECT_EQ(expected[0], "All Color Matches for beach");
  EXPECT_EQ(expected[1], "Greys Grey 0 G0");
  EXPECT_EQ(expected[2], "Greys Grey 1 G40");
  EXPECT_EQ(read, expected);
}

TEST_F(ColorMatchChartPdf, KeepsEachPaintAndItsCandidatesOnOnePage) {
  const int paints = 24;
  const std::vector<ChartLine> lines = GreyChart(paints);
  const std::filesystem::path pdf = folder / "chart.pdf";
  ASSERT_TRUE(SaveColorMatchChartPdf(pdf, lines, "All Color Matches for beach").ok());

  // The text lines pdftotext reads, page by page (it ends each page with a form feed).
  QString error;
  const QStringList pages =
      QString::fromUtf8(testing::RunPoppler("pdftotext", {testing::PdfPath(pdf), "-"}, error))
          .split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_GE(pages.size(), 3) << "the chart should need several pages";
  std::vector<int> pageOfLine;
  for (int page = 0; page < pages.size(); ++page) {
    for (const QString& line : pages[page].split('\n')) {
      if (!line.trimmed().isEmpty()) pageOfLine.push_back(page + 1);
    }
  }
  // The chart's lines that show text, in order, each with its block: the title 0, then paint k's
  // line and its candidates block k.
  std::vector<int> blockOfLine;
  int block = 0;
  for (const ChartLine& line : lines) {
    if (line.kind == ChartLine::Kind::Paint) ++block;
    if (line.kind != ChartLine::Kind::Blank) blockOfLine.push_back(block);
  }
  ASSERT_EQ(block, paints);
  ASSERT_EQ(pageOfLine.size(), blockOfLine.size());
  std::vector<std::vector<int>> pagesOfBlock(static_cast<std::size_t>(paints) + 1);
  for (std::size_t k = 0; k < blockOfLine.size(); ++k) {
    pagesOfBlock[static_cast<std::size_t>(blockOfLine[k])].push_back(pageOfLine[k]);
  }
  for (int b = 1; b <= paints; ++b) {
    const std::vector<int>& on = pagesOfBlock[static_cast<std::size_t>(b)];
    ASSERT_EQ(on.size(), 1u + kMatchRows) << "paint " << b;
    EXPECT_EQ(on.front(), on.back())
        << "paint " << b << " starts on page " << on.front() << " and ends on page " << on.back();
  }
}

TEST_F(ColorMatchChartPdf, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  const std::filesystem::path pdf = folder / "missing" / "chart.pdf";
  const Status saved = SaveColorMatchChartPdf(pdf, GreyChart(2), "chart");
  EXPECT_FALSE(saved.ok());
  EXPECT_NE(saved.message().find(pdf.parent_path().string()), std::string::npos) << saved.message();
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace tessaro
