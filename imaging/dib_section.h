#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "program/canvas.h"
#include "program/color.h"

namespace tessaro {

// An off-screen 24-bit picture held exactly as a BMP file stores its pixels: rows of
// BytesPerScanLine() bytes (three bytes per pixel, blue, green, red, padded to a multiple of
// four), the bottom row first. The output pictures are built in such buffers at full size and
// written by SaveBitmapFile. Coordinates of the pixel operations are picture coordinates:
// (0, 0) is the top-left pixel.
class cDIBSection {
 public:
  // The largest pixel memory a buffer may take.
  static constexpr std::int64_t kMaxImageBytes = std::int64_t{1} << 30;

  cDIBSection() = default;
  cDIBSection(const cDIBSection&) = delete;
  cDIBSection& operator=(const cDIBSection&) = delete;
  cDIBSection(cDIBSection&&) = default;
  cDIBSection& operator=(cDIBSection&&) = default;

  // Releases any previous picture, then makes one of the given size with every byte 0 (black).
  // False, leaving the buffer empty, for sizes that are not positive or whose pixels would take
  // more than kMaxImageBytes, and when the memory cannot be had.
  bool Create(int width, int height);
  // Create followed by Cls in one pass over the memory: every pixel white, the padding 0.
  bool CreateWhite(int width, int height);
  // The bytes of one stored row of a picture width pixels wide.
  static std::int64_t StrideOf(int width) {
    return (3 * std::int64_t{width} + 3) & ~std::int64_t{3};
  }
  // Whether Create can make a picture of this size (memory permitting).
  static bool CanHold(int width, int height) {
    return width > 0 && height > 0 && StrideOf(width) * height <= kMaxImageBytes;
  }
  // Releases the pixels; the sizes become 0.
  void ClearUp();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerScanLine() const { return bytesPerScanLine_; }
  bool empty() const { return bits_.empty(); }
  // BytesPerScanLine() times Height().
  std::size_t imageSize() const { return bits_.size(); }

  // The first pixel byte: blue of the bottom row's left pixel. Null when empty.
  std::uint8_t* DIBSectionBitsPtr() { return empty() ? nullptr : bits_.data(); }
  const std::uint8_t* DIBSectionBitsPtr() const { return empty() ? nullptr : bits_.data(); }

  // Makes every pixel white; the padding bytes at the end of the rows are not touched.
  void Cls();

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Writes outside the picture are ignored.
  void setPixel(int x, int y, ColorValue color) {
    if (contains(x, y)) SetBytes(pixelBytes(x, y), color);
  }
  // The colour at (x, y); -1 outside the picture, like a canvas.
  ColorValue pixel(int x, int y) const {
    if (!contains(x, y)) return kOutsideCanvas;
    const std::uint8_t* bytes = pixelBytes(x, y);
    return RGB(bytes[2], bytes[1], bytes[0]);
  }
  // Fills x1 <= x < x2, y1 <= y < y2 with color; the part outside the picture is ignored.
  void fillRectangle(int x1, int y1, int x2, int y2, ColorValue color);
  // Makes the buffer a copy of the canvas at its size; false when Create fails.
  bool copyFromCanvas(const Canvas& canvas);

 private:
  bool allocate(int width, int height, std::uint8_t fill);
  static void SetBytes(std::uint8_t* bytes, ColorValue color) {
    bytes[0] = static_cast<std::uint8_t>(color >> 16);
    bytes[1] = static_cast<std::uint8_t>(color >> 8);
    bytes[2] = static_cast<std::uint8_t>(color);
  }
  // The row of picture line y (top-down), which is stored Height() - 1 - y rows from the start.
  std::uint8_t* scanLine(int y) {
    return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * bytesPerScanLine_;
  }
  const std::uint8_t* scanLine(int y) const {
    return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * bytesPerScanLine_;
  }
  std::uint8_t* pixelBytes(int x, int y) { return scanLine(y) + 3 * static_cast<std::size_t>(x); }
  const std::uint8_t* pixelBytes(int x, int y) const {
    return scanLine(y) + 3 * static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  int bytesPerScanLine_ = 0;
  std::vector<std::uint8_t> bits_;
};

}  // namespace tessaro
