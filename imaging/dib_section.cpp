/*
 * Allocates and fills the bottom-up pixel buffer. Both ways of creating a picture go through
 * allocate, which drops the old pixels before anything can fail and sets the sizes only once the
 * memory is there. Row loops therefore do nothing on an empty buffer.
 */
#include "imaging/dib_section.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tessaro {

bool cDIBSection::Create(int width, int height) { return allocate(width, height, 0); }

bool cDIBSection::CreateWhite(int width, int height) {
  if (!allocate(width, height, 255)) return false;
  const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width_);
  // A width of 5 has 15 pixel bytes in a 16-byte row, so 1 byte is padding; a width of 4 has none.
  const std::size_t padding = static_cast<std::size_t>(bytesPerScanLine_) - pixelBytes;
  if (padding > 0) {
    for (int y = 0; y < height_; ++y) std::fill_n(scanLine(y) + pixelBytes, padding, 0);
  }
  return true;
}

bool cDIBSection::allocate(int width, int height, std::uint8_t fill) {
  ClearUp();
  // This check must precede the arithmetic below: it bounds the product, so the stride also fits
  // an int.
  if (!CanHold(width, height)) return false;
  const std::int64_t stride = StrideOf(width);
  try {
    bits_.assign(static_cast<std::size_t>(stride * height), fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width_ = width;
  height_ = height;
  bytesPerScanLine_ = static_cast<int>(stride);
  return true;
}

void cDIBSection::ClearUp() {
  bits_.clear();
  bits_.shrink_to_fit();
  width_ = height_ = bytesPerScanLine_ = 0;
}

void cDIBSection::Cls() {
  const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width_);
  for (int y = 0; y < height_; ++y) std::fill_n(scanLine(y), pixelBytes, std::uint8_t{255});
}

void cDIBSection::fillRectangle(int x1, int y1, int x2, int y2, ColorValue color) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width_);
  y2 = std::min(y2, height_);
  // Reversed corners fill nothing here, unlike in Canvas::rectangle, which swaps them.
  if (x1 >= x2 || y1 >= y2) return;
  // The first row pixel by pixel, the others as copies of it.
  std::uint8_t* const first = pixelBytes(x1, y1);
  std::uint8_t* bytes = first;
  for (int x = x1; x < x2; ++x, bytes += 3) SetBytes(bytes, color);
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(x2 - x1);
  for (int y = y1 + 1; y < y2; ++y) std::memcpy(pixelBytes(x1, y), first, rowBytes);
}

bool cDIBSection::copyFromCanvas(const Canvas& canvas) {
  if (!Create(canvas.width(), canvas.height())) return false;
  // The canvas is read straight through from its top row, while scanLine puts each row in its
  // bottom-up place.
  const ColorValue* source = canvas.data();
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* bytes = scanLine(y);
    for (int x = 0; x < width_; ++x, bytes += 3) SetBytes(bytes, *source++);
  }
  return true;
}

}  // namespace tessaro
