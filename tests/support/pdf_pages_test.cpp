// The tests' PDF reader on the rectangles of a page the program's writer made: how each was
// painted and in which fill colour, since the mixing card's tests rely on it to tell a swatch
// from an empty test box.
#include "support/pdf_pages.h"

#include <gtest/gtest.h>

#include "output/pdf_writer.h"

namespace tessaro::testing {
namespace {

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
  PdfDocument document("rectangles");
  document.addPage(100, 100, content);

  std::string error;
  const std::vector<PdfPage> pages = ReadPdfPages(document.finish(), error);
  ASSERT_TRUE(error.empty()) << error;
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
