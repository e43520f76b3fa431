#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "program/color.h"

namespace tessaro {

// A raster of colour values that the algorithms draw on and read back exactly. (0, 0) is the
// top-left pixel. Besides the pixels it carries the drawing state of the shape operations.
class Canvas {
 public:
  enum class FillStyle { Solid, None };
  enum class DrawMode { Copy, Xor };

  Canvas() = default;
  Canvas(int width, int height, ColorValue color = kBlack) { resize(width, height, color); }

  // Discards the contents: every pixel becomes color.
  void resize(int width, int height, ColorValue color = kBlack);
  // Frees the pixels; the canvas then holds no picture.
  void clear() { resize(0, 0); }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // The exact colour last written at (x, y); -1 outside the raster.
  ColorValue pixel(int x, int y) const {
    return contains(x, y) ? pixels_[index(x, y)] : kOutsideCanvas;
  }
  // Sets exactly that pixel (combined with the old value in exclusive-or mode); writes outside
  // the raster are ignored.
  void setPixel(int x, int y, ColorValue color) {
    if (!contains(x, y)) return;
    ColorValue& target = pixels_[index(x, y)];
    target = drawMode == DrawMode::Xor ? (target ^ color) : color;
  }

  // Sets the pixels x1 <= x <= x2 of row y as setPixel does, one row run at a time.
  void horizontalSpan(int x1, int x2, int y, ColorValue color) {
    if (y < 0 || y >= height_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    if (x1 > x2) return;
    ColorValue* const first = pixels_.data() + index(x1, y);
    ColorValue* const end = first + (x2 - x1 + 1);
    if (drawMode == DrawMode::Xor) {
      for (ColorValue* target = first; target != end; ++target) *target ^= color;
    } else {
      std::fill(first, end, color);
    }
  }
  // With solid fill, covers x1 <= x < x2, y1 <= y < y2 with the fill colour and gives that area
  // a one-pixel border in the outline colour; with no fill, draws only the border.
  void rectangle(int x1, int y1, int x2, int y2);
  // The ellipse inscribed in the same area, with outline and fill as for the rectangle.
  void ellipse(int x1, int y1, int x2, int y2);
  // Draws the whole picture stretched to width x height at (x, y), averaging the source pixels
  // each target pixel covers (a box filter, good for shrinking photos).
  void drawScaled(const Canvas& picture, int x, int y, int width, int height);
  // Makes this canvas hold the source's pixels and size.
  void copyFrom(const Canvas& source);
  // Fills the whole raster with one colour, ignoring the drawing state.
  void fill(ColorValue color);

  // Raw access for fast row-wise work; rows are width() values each, top row first.
  const ColorValue* data() const { return pixels_.data(); }
  ColorValue* data() { return pixels_.data(); }

  bool operator==(const Canvas& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }

  ColorValue outlineColor = kBlack;
  ColorValue fillColor = kBlack;
  FillStyle fillStyle = FillStyle::Solid;
  DrawMode drawMode = DrawMode::Copy;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<ColorValue> pixels_;
};

}  // namespace tessaro
