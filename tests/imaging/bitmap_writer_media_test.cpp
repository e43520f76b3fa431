/*
 * Saves random pictures as BMP files, once straight from a Canvas and once from a cDIBSection
 * filled with the same pixels, and compares what QImage loads from each file with the canvas. Both
 * ways of saving are thus held to the same pixels by a reader that shares no code with the writer.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <random>

#include "imaging/bitmap_writer.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

Canvas RandomCanvas(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      canvas.setPixel(x, y, static_cast<ColorValue>(random() & 0xFFFFFF));
  }
  return canvas;
}

// A failed ASSERT leaves only this helper, so the calling test goes on with its next picture. The
// null and size checks come first because the loop reads image pixels by the canvas's coordinates.
// qRgb is fully opaque, so the alpha must match too.
void ExpectSamePixels(const std::filesystem::path& file, const Canvas& canvas) {
  const QImage image(QString::fromStdString(file.string()));
  ASSERT_FALSE(image.isNull()) << file;
  ASSERT_EQ(image.width(), canvas.width());
  ASSERT_EQ(image.height(), canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const RgbComponents c = GetRgb(canvas.pixel(x, y));
      ASSERT_EQ(image.pixel(x, y), qRgb(c.red, c.green, c.blue)) << file << " at " << x << "," << y;
    }
  }
}

// Qt's own decoder reads the written pictures back pixel for pixel, for every row padding.
TEST(BitmapWriterMedia, QtReadsTheWrittenPicturesBackExactly) {
  testing::TemporaryFolder folder;
  // Rows take 3 bytes a pixel, rounded up to a multiple of 4: widths 1 to 4 need 1, 2, 3 and 0
  // bytes of padding, and 301 needs 1 after its 903 bytes.
  for (const int width : {1, 2, 3, 4, 5, 301}) {
    for (const int height : {1, 3, 17}) {
      const Canvas canvas =
          RandomCanvas(width, height, static_cast<unsigned>(width * 100 + height));
      const std::filesystem::path fromCanvas = folder / "canvas.bmp";
      ASSERT_TRUE(SaveCanvasAsBitmap(canvas, fromCanvas).ok());
      ExpectSamePixels(fromCanvas, canvas);

      cDIBSection image;
      ASSERT_TRUE(image.Create(width, height));
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, canvas.pixel(x, y));
      }
      const std::filesystem::path fromBuffer = folder / "buffer.bmp";
      ASSERT_TRUE(SaveBitmapFile(image, fromBuffer).ok());
      ExpectSamePixels(fromBuffer, canvas);
    }
  }
}

}  // namespace
}  // namespace tessaro
