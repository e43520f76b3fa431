/*
 * Checks how the bitmap lays out its bytes and how it behaves when it is sized, resized, filled
 * and copied into. Most cases create a small picture, draw on it and compare either pixels or raw
 * bytes, so the arithmetic of padding and row order is tested apart from the accessors. Create or
 * one of its relatives has to succeed before the bits are touched, because a refused or cleared
 * bitmap has size zero and a refused one hands out a null pointer.
 */
#include "imaging/dib_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tessaro {
namespace {

// A row takes three bytes a pixel, rounded up to a multiple of four: width 1 gives 3 and so 4,
// width 300 gives exactly 900, and width 301 gives 903 and so 904.
TEST(DibSection, RowsArePaddedToFourBytes) {
  const std::vector<std::pair<int, int>> widths = {{1, 4},  {2, 8},     {3, 12},    {4, 12},
                                                   {5, 16}, {300, 900}, {301, 904}, {3840, 11520}};
  for (auto [width, bytes] : widths) {
    cDIBSection image;
    ASSERT_TRUE(image.Create(width, 3));
    EXPECT_EQ(image.BytesPerScanLine(), bytes) << width;
    EXPECT_EQ(image.imageSize(), static_cast<std::size_t>(3 * bytes)) << width;
  }
}

TEST(DibSection, CreateRefusesSizesWithoutPixelsOrBeyondTheLimit) {
  const std::vector<std::pair<int, int>> sizes = {
      {0, 5}, {5, 0}, {-1, 5}, {5, -3}, {20000, 20000}, {2147483647, 2}, {1, 2147483647}};
  for (auto [width, height] : sizes) {
    cDIBSection image;
    // The bitmap holds a valid picture first, so the checks below prove that a refused Create also
    // drops the old picture instead of leaving it behind a failed call.
    ASSERT_TRUE(image.Create(4, 4));
    EXPECT_FALSE(image.Create(width, height)) << width << "x" << height;
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.DIBSectionBitsPtr(), nullptr);
  }
}

TEST(DibSection, CreateTwiceKeepsOnlyTheSecondPicture) {
  cDIBSection image;
  ASSERT_TRUE(image.Create(10, 10));
  // Whitening the first picture makes stale memory visible: the black pixel read after the second
  // Create can't be a leftover.
  image.Cls();
  ASSERT_TRUE(image.Create(3, 2));
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 2);
  // Three pixels take 9 bytes, padded to 12, and two rows of that make 24.
  EXPECT_EQ(image.imageSize(), 24u);
  EXPECT_EQ(image.pixel(0, 0), kBlack);
  image.ClearUp();
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(image.BytesPerScanLine(), 0);
}

TEST(DibSection, PixelsAreStoredBottomUpInBlueGreenRedOrder) {
  cDIBSection image;
  ASSERT_TRUE(image.Create(2, 3));
  image.setPixel(0, 0, RGB(1, 2, 3));  // top-left: the last stored row
  image.setPixel(1, 2, RGB(4, 5, 6));  // bottom-right: the first stored row
  image.setPixel(2, 0, kWhite);        // outside: ignored
  image.setPixel(0, -1, kWhite);
  // Two pixels fill 6 of a row's 8 bytes. The pixel at column 1 of picture row 2 therefore starts
  // at byte 3 of the buffer, blue first: 6, 5, 4.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 6, 5, 4, 0, 0,   // picture row 2
                                              0, 0, 0, 0, 0, 0, 0, 0,   // picture row 1
                                              3, 2, 1, 0, 0, 0, 0, 0};  // picture row 0
  const std::uint8_t* bits = image.DIBSectionBitsPtr();
  EXPECT_EQ(std::vector<std::uint8_t>(bits, bits + image.imageSize()), expected);
  EXPECT_EQ(image.pixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(image.pixel(1, 2), RGB(4, 5, 6));
  EXPECT_EQ(image.pixel(2, 0), kOutsideCanvas);
}

TEST(DibSection, ClsWhitensThePixelsButNotThePadding) {
  cDIBSection image;
  ASSERT_TRUE(image.Create(5, 2));
  std::uint8_t* bits = image.DIBSectionBitsPtr();
  // The marker value fills pixels and padding alike, so any byte Cls leaves alone still shows
  // 0xAB. Five pixels take 15 bytes, which leaves one padding byte in a row of 16.
  std::fill(bits, bits + image.imageSize(), std::uint8_t{0xAB});
  image.Cls();
  for (int row = 0; row < 2; ++row) {
    for (int byte = 0; byte < 16; ++byte) {
      EXPECT_EQ(bits[row * 16 + byte], byte < 15 ? 255 : 0xAB) << row << ":" << byte;
    }
  }
}

TEST(DibSection, FillRectangleCoversTheHalfOpenAreaInsideThePicture) {
  cDIBSection image;
  ASSERT_TRUE(image.Create(4, 3));
  image.Cls();
  // Right and bottom edges are exclusive and the rest is clipped: of columns -2 to 1 and rows 1 to
  // 8, columns 0 and 1 of rows 1 and 2 remain.
  image.fillRectangle(-2, 1, 2, 9, RGB(9, 8, 7));
  image.fillRectangle(3, 0, 3, 3, kBlack);  // empty area
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(image.pixel(x, y), x < 2 && y >= 1 ? RGB(9, 8, 7) : kWhite) << x << "," << y;
    }
  }
  image.fillRectangle(100, 100, 200, 200, kBlack);
  image.fillRectangle(-200, -200, -100, -100, kBlack);
  EXPECT_EQ(image.pixel(3, 0), kWhite);
}

TEST(DibSection, CopyFromCanvasTakesItsSizeAndPixels) {
  Canvas canvas(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) canvas.setPixel(x, y, RGB(10 * x, 20 * y, 30 + x + y));
  }
  cDIBSection image;
  ASSERT_TRUE(image.copyFromCanvas(canvas));
  ASSERT_EQ(image.Width(), 3);
  ASSERT_EQ(image.Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), canvas.pixel(x, y)) << x << "," << y;
  }
  // A canvas without pixels is refused, as Create refuses a size of zero.
  EXPECT_FALSE(image.copyFromCanvas(Canvas()));
}

TEST(DibSection, CreateWhiteIsCreateThenClsWithZeroPadding) {
  for (const int width : {1, 2, 3, 4, 5, 301}) {
    cDIBSection white;
    ASSERT_TRUE(white.CreateWhite(width, 3));
    // The expected buffer is built independently of the class: for width 5 the stride is (15 + 3)
    // / 4 * 4 = 16, with 15 bytes of 255 and one zero.
    const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    std::vector<std::uint8_t> expected(stride * 3, 0);
    for (std::size_t row = 0; row < 3; ++row) {
      std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(row * stride), 3 * width, 255);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(white.DIBSectionBitsPtr(),
                                        white.DIBSectionBitsPtr() + white.imageSize()),
              expected)
        << width;
  }
  cDIBSection refused;
  EXPECT_FALSE(refused.CreateWhite(20000, 20000));
  EXPECT_TRUE(refused.empty());
}

}  // namespace
}  // namespace tessaro
