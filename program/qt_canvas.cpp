/*
 * Copies pictures between Qt images and canvases pixel by pixel, swapping the places of red and
 * blue on the way. To spare the copy, a decoder can write through Rgb32ImageOver straight into the
 * canvas, after which TakeRgb32Colors must reorder the pixels.
 */
#include "program/qt_canvas.h"

namespace tessaro {

namespace {

// 0xFF102030 becomes 0x00302010: the alpha byte is dropped.
ColorValue FromQRgb(QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

}  // namespace

Canvas CanvasFromImage(const QImage& image) {
  // Whatever format the image came in, its rows can now be read as QRgb values.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width();
  const int height = rgb.height();
  Canvas canvas(width, height);
  ColorValue* target = canvas.data();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      *target++ = FromQRgb(line[x]);
    }
  }
  return canvas;
}

QImage ImageFromCanvas(const Canvas& canvas) {
  QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
  const ColorValue* source = canvas.data();
  for (int y = 0; y < canvas.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      const RgbComponents c = GetRgb(*source++);
      line[x] = qRgb(c.red, c.green, c.blue);
    }
  }
  return image;
}

QColor ToQColor(ColorValue color) {
  const RgbComponents rgb = GetRgb(color);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

QImage Rgb32ImageOver(Canvas& canvas) {
  static_assert(sizeof(ColorValue) == sizeof(QRgb));
  // The image borrows the canvas's pixels without owning them, so the canvas must outlive it.
  return QImage(reinterpret_cast<uchar*>(canvas.data()), canvas.width(), canvas.height(),
                canvas.width() * static_cast<qsizetype>(sizeof(QRgb)), QImage::Format_RGB32);
}

void TakeRgb32Colors(Canvas& canvas) {
  ColorValue* const pixels = canvas.data();
  const std::size_t count = static_cast<std::size_t>(canvas.width()) * canvas.height();
  // Run this once per decoded picture; a second pass would swap red and blue back.
  for (std::size_t i = 0; i < count; ++i) pixels[i] = FromQRgb(static_cast<QRgb>(pixels[i]));
}

}  // namespace tessaro
