// The tests' PDF reader on pages the program's writer made: how each rectangle was painted and in
// which fill colour, since the mixing card's tests rely on it to tell a swatch from an empty test
// box; and where, in page space, the painted paths' points and the texts' starts are, since the
// pattern's tests check them against the paper's edges.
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

// Lines stroked through a transform are read on the page, each with the width set for it, which
// Q restores; filled paths give none.
TEST(PdfPages, ReadsTheWidthOfEveryStrokedLine) {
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
  content.moveTo(7, 7);
  content.lineTo(8, 8);
  content.stroke();
  const std::vector<PdfPage> pages = WrittenAndRead(content, "lines");
  ASSERT_EQ(pages.size(), 1u);
  const PdfSegment expected[] = {{{1, 2}, {3, 4}, 0.5},
                                 {{3, 4}, {5, 2}, 0.5},
                                 {{12, 48}, {18, 48}, 0.25},
                                 {{7, 7}, {8, 8}, 0.5}};
  const std::vector<PdfSegment>& lines = pages[0].strokedSegments;
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_DOUBLE_EQ(lines[k].from.x, expected[k].from.x) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].from.y, expected[k].from.y) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].to.x, expected[k].to.x) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].to.y, expected[k].to.y) << "line " << k;
    EXPECT_DOUBLE_EQ(lines[k].width, expected[k].width) << "line " << k;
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

TEST(PdfPages, PlacesPathsAndTextsInPageSpace) {
  PdfContent content;
  content.save();
  // Scaled by 2 and moved by (10, 20); both apply to what follows, until Q.
  content.transform(2, 0, 0, 2, 10, 20);
  content.moveTo(1, 1);
  content.lineTo(4, 1);
  content.stroke();
  content.rectangle(0, 0, 1, 1);
  content.clip();
  // Clipped to (10, 20) .. (12, 22): the line's ends are taken to its edge.
  content.moveTo(0, 0);
  content.lineTo(3, 0.5);
  content.stroke();
  content.restore();
  content.rectangle(50, 60, 5, 5);
  content.fill();
  content.beginText(PdfFont::Regular, 9);
  content.textAt(30, 40);
  content.showText("a");
  content.textAt(35, 38);
  content.showText("b");
  content.endText();
  PdfDocument document("places");
  document.addPage(100, 100, content);

  std::string error;
  const std::vector<PdfPage> pages = ReadPdfPages(document.finish(), error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(pages.size(), 1u);
  const PdfPage& page = pages[0];
  ASSERT_EQ(page.strokedSegments.size(), 2u);
  EXPECT_DOUBLE_EQ(page.strokedSegments[0].from.x, 12);
  EXPECT_DOUBLE_EQ(page.strokedSegments[0].from.y, 22);
  EXPECT_DOUBLE_EQ(page.strokedSegments[0].to.x, 18);
  EXPECT_DOUBLE_EQ(page.strokedSegments[0].to.y, 22);
  // The line's two ends, the clipped line's ends at the clip's edge and the filled rectangle's
  // four corners; the clip itself adds none.
  const std::vector<std::pair<double, double>> points = {{12, 22}, {18, 22}, {10, 20}, {12, 21},
                                                         {50, 60}, {55, 60}, {50, 65}, {55, 65}};
  ASSERT_EQ(page.points.size(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_DOUBLE_EQ(page.points[k].x, points[k].first) << "point " << k;
    EXPECT_DOUBLE_EQ(page.points[k].y, points[k].second) << "point " << k;
  }
  ASSERT_EQ(page.texts.size(), 2u);
  // Shown after Q: no clip.
  EXPECT_EQ(page.texts[0].clip.right, PdfBox::kEverywhere);
  EXPECT_DOUBLE_EQ(page.texts[0].origin.x, 30);
  EXPECT_DOUBLE_EQ(page.texts[0].origin.y, 40);
  EXPECT_DOUBLE_EQ(page.texts[1].origin.x, 35);
  EXPECT_DOUBLE_EQ(page.texts[1].origin.y, 38);
}

TEST(PdfPages, GivesTheCatalogueWithItsNestedDictionaries) {
  PdfDocument document("catalogue");
  document.addPage(100, 100, PdfContent());
  const std::string catalogue = PdfCatalogue(document.finish());
  EXPECT_NE(catalogue.find("/Type /Catalog"), std::string::npos) << catalogue;
  EXPECT_EQ(PdfCatalogue("not a PDF"), "");
}

}  // namespace
}  // namespace tessaro::testing
