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

}  // namespace
}  // namespace tessaro::testing
