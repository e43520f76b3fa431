// The tests' PDF reader on the rectangles of a page the program's writer made: how each was
// painted and in which fill colour, since the mixing card's tests rely on it to tell a swatch
// from an empty test box.
#include "support/pdf_pages.h"

#include <gtest/gtest.h>

#include "output/pdf_writer.h"

namespace tessaro::testing {
namespace {

// The content on one page of 100 x 100 points, written and read back; nothing, failing the test,
// when the file cannot be read.
std::vector<PdfPage> WrittenAndRead(const PdfContent& content, const std::string& title) {
  PdfDocument document(title);
  document.addPage(100, 100, content);
  std::string error;
  std::vector<PdfPage> pages = ReadPdfPages(document.finish(), error);
  EXPECT_TRUE(error.empty()) << error;
  return pages;
}

TEST(PdfPages, ReadsEachRectangleWithHowItWasPaintedAndItsFillColour) {
  PdfContent content;
  content.fillColor(RGB(255, 0, 0));
  content.rectangle(1, 2, 3, 4);
  content.fill();
  // A colour set inside q ... Q is gone after it; one path may hold several rectangles.
  content.save();
  content.fillColor(RGB(0, 0, 255));
  content.restore();
  content.rectangle(5, 6, 7, 8.5);
  content.rectangle(9, 10, 11, 12);
  content.stroke();
  // A clip paints nothing.
  content.rectangle(0, 0, 100, 100);
  content.clip();
  content.rectangle(20, 21, 5, 5);
  content.fill();
  const std::vector<PdfPage> pages = WrittenAndRead(content, "rectangles");
  ASSERT_EQ(pages.size(), 1u);
  const struct {
    double x, y, width, height;
    bool filled, stroked;
    double red;
  } expected[] = {{1, 2, 3, 4, true, false, 1},
                  {5, 6, 7, 8.5, false, true, 0},
                  {9, 10, 11, 12, false, true, 0},
                  {20, 21, 5, 5, true, false, 1}};
  const std::vector<PdfRectangle>& read = pages[0].rectangles;
  ASSERT_EQ(read.size(), std::size(expected));
  for (std::size_t k = 0; k < read.size(); ++k) {
    EXPECT_EQ(read[k].x, expected[k].x) << "rectangle " << k;
    EXPECT_EQ(read[k].y, expected[k].y) << "rectangle " << k;
    EXPECT_EQ(read[k].width, expected[k].width) << "rectangle " << k;
    EXPECT_EQ(read[k].height, expected[k].height) << "rectangle " << k;
    EXPECT_EQ(read[k].filled, expected[k].filled) << "rectangle " << k;
    EXPECT_EQ(read[k].stroked, expected[k].stroked) << "rectangle " << k;
    EXPECT_EQ(read[k].red, expected[k].red) << "rectangle " << k;
    EXPECT_EQ(read[k].blue, 0) << "rectangle " << k;
  }
}

// Lines stroked through a transform are read on the page, with their width; filled paths give
// none; text runs are placed where the text moves put them, through the transform too.
TEST(PdfPages, ReadsStrokedLinesAndWhereTextRunsStart) {
  PdfContent content;
  content.lineWidth(0.5);
  content.moveTo(1, 2);
  content.lineTo(3, 4);
  content.lineTo(5, 2);
  content.stroke();
  content.moveTo(0, 0);
  content.lineTo(9, 9);
  content.fill();
  content.save();
  content.transform(2, 0, 0, -2, 10, 50);
  content.lineWidth(0.25);
  content.moveTo(1, 1);
  content.lineTo(4, 1);
  content.stroke();
  content.restore();
  content.beginText(PdfFont::Regular, 8);
  content.textAt(20, 30);
  content.showText("a");
  content.textAt(25, 10);
  content.showText("b");
  content.endText();
  const std::vector<PdfPage> pages = WrittenAndRead(content, "lines");
  ASSERT_EQ(pages.size(), 1u);
  const PdfLine expected[] = {{1, 2, 3, 4, 0.5}, {3, 4, 5, 2, 0.5}, {12, 48, 18, 48, 0.25}};
  const std::vector<PdfLine>& lines = pages[0].lines;
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_DOUBLE_EQ(lines[k].x0, expected[k].x0) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].y0, expected[k].y0) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].x1, expected[k].x1) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].y1, expected[k].y1) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].width, expected[k].width) << "line " << k;
  }
  const std::vector<PdfTextRun>& texts = pages[0].texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "a");
  EXPECT_DOUBLE_EQ(texts[0].x, 20);
  EXPECT_DOUBLE_EQ(texts[0].y, 30);
  EXPECT_DOUBLE_EQ(texts[1].x, 25);
  EXPECT_DOUBLE_EQ(texts[1].y, 10);
}

// A font named without its program, as a file may name one of the standard fonts, is read as not
// embedded; the program's own fonts are, under their names without the cut's tag.
TEST(PdfPages, TellsAnEmbeddedFontFromOneNamedOnly) {
  const std::string named =
      "%PDF-1.4\n"
      "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Font << /F1 "
      "4 0 R >> >> /Contents 5 0 R >>\nendobj\n"
      "4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"
      "5 0 obj\n<< /Length 25 >>\nstream\nBT /F1 9 Tf (Paints) Tj ET\nendstream\nendobj\n"
      "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  PdfContent content;
  content.beginText(PdfFont::Bold, 9);
  content.showText("Paints");
  content.endText();
  PdfDocument document("fonts");
  document.addPage(100, 100, content);
  const struct {
    std::string file;
    const char* font;
    bool embedded;
  } cases[] = {{named, "Helvetica", false}, {document.finish(), "LiberationSans-Bold", true}};
  for (const auto& c : cases) {
    std::string error;
    const std::vector<PdfPage> pages = ReadPdfPages(c.file, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].texts.size(), 1u);
    EXPECT_EQ(pages[0].texts[0].text, "Paints");
    EXPECT_EQ(pages[0].texts[0].font, c.font);
    EXPECT_EQ(pages[0].texts[0].embedded, c.embedded) << c.font;
  }
}

}  // namespace
}  // namespace tessaro::testing
