/*
 * Draws shapes and scaled pictures into one array of width times height colour values. The shape
 * methods end in setPixel, pixel by pixel, using the outline colour, fill colour and fill style
 * the canvas holds at the time of the call, so these must be set beforehand. The right and bottom
 * bounds passed to shapes are exclusive.
 */
#include "imaging/canvas.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

void Canvas::resize(int width, int height, ColorValue color) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // One side at zero clears both, so the sizes always agree with the empty pixel array.
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    return;
  }
  // Every pixel gets the new colour; nothing of the earlier picture survives a resize.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), color);
}

void Canvas::fill(ColorValue color) { std::fill(pixels_.begin(), pixels_.end(), color); }

// Takes over size and pixels only; this canvas keeps its own outline and fill settings.
void Canvas::copyFrom(const Canvas& source) {
  width_ = source.width_;
  height_ = source.height_;
  pixels_ = source.pixels_;
}

// Both ends are inclusive, and x2 below x1 draws nothing; rectangle relies on this when it has no
// interior columns.
void Canvas::horizontalSpan(int x1, int x2, int y, ColorValue color) {
  for (int x = x1; x <= x2; ++x) setPixel(x, y, color);
}

// Corners may come in any order. With (0, 0, 4, 3) the outline covers columns 0 to 3 and rows 0 to
// 2, leaving pixels (1, 1) and (2, 1) for the fill.
void Canvas::rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  const int right = x2 - 1;
  const int bottom = y2 - 1;
  if (fillStyle == FillStyle::Solid) {
    for (int y = y1 + 1; y < bottom; ++y) horizontalSpan(x1 + 1, right - 1, y, fillColor);
  }
  horizontalSpan(x1, right, y1, outlineColor);
  if (bottom != y1) horizontalSpan(x1, right, bottom, outlineColor);
  for (int y = y1 + 1; y < bottom; ++y) {
    setPixel(x1, y, outlineColor);
    if (right != x1) setPixel(right, y, outlineColor);
  }
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  // Each row of the bounding area holds one span of the ellipse. A pixel of the ellipse belongs
  // to the outline when one of its four neighbours lies outside the ellipse.
  const int rows = y2 - y1;
  // The centre is in pixel indices, hence the - 1: bounds 0 to 8 give 3.5, midway between pixels 3
  // and 4. In an 8 x 8 ellipse, row 0 has half = 1.94 and so spans pixels 2 to 5.
  const double cx = (x1 + x2 - 1) / 2.0;
  const double cy = (y1 + y2 - 1) / 2.0;
  const double rx = (x2 - x1) / 2.0;
  const double ry = rows / 2.0;
  std::vector<int> left(static_cast<std::size_t>(rows));
  std::vector<int> right(left.size());
  for (int row = 0; row < rows; ++row) {
    const double dy = (y1 + row - cy) / ry;
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    // The clamps matter in the middle row of an odd height: half equals rx there, the ends fall on
    // x1 - 0.5 and x2 - 0.5, and lround can round them one pixel outside the bounds.
    left[static_cast<std::size_t>(row)] = std::max(x1, static_cast<int>(std::lround(cx - half)));
    right[static_cast<std::size_t>(row)] =
        std::min(x2 - 1, static_cast<int>(std::lround(cx + half)));
  }
  const auto inside = [&](int px, int row) {
    return row >= 0 && row < rows && px >= left[static_cast<std::size_t>(row)] &&
           px <= right[static_cast<std::size_t>(row)];
  };
  for (int row = 0; row < rows; ++row) {
    for (int px = left[static_cast<std::size_t>(row)]; px <= right[static_cast<std::size_t>(row)];
         ++px) {
      const bool edge = !inside(px - 1, row) || !inside(px + 1, row) || !inside(px, row - 1) ||
                        !inside(px, row + 1);
      if (edge) {
        setPixel(px, y1 + row, outlineColor);
      } else if (fillStyle == FillStyle::Solid) {
        setPixel(px, y1 + row, fillColor);
      }
    }
  }
}

void Canvas::drawScaled(const Canvas& picture, int x, int y, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0) return;
  const double scaleX = static_cast<double>(picture.width()) / width;
  const double scaleY = static_cast<double>(picture.height()) / height;
  // For every target pixel, the source area it covers is [sx0, sx1) x [sy0, sy1); each source
  // pixel contributes its covered fraction (box filter). Enlarging degenerates to nearest pixel
  // weighting over at most two source pixels per axis.
  for (int ty = 0; ty < height; ++ty) {
    // Skipping hidden target pixels one by one, instead of shrinking the target area, keeps the
    // scale of a partly visible picture.
    if (y + ty < 0 || y + ty >= height_) continue;
    const double sy0 = ty * scaleY;
    const double sy1 = sy0 + scaleY;
    for (int tx = 0; tx < width; ++tx) {
      if (x + tx < 0 || x + tx >= width_) continue;
      const double sx0 = tx * scaleX;
      const double sx1 = sx0 + scaleX;
      double red = 0, green = 0, blue = 0, weight = 0;
      for (int py = static_cast<int>(sy0); py < picture.height() && py < sy1; ++py) {
        const double wy = std::min<double>(py + 1, sy1) - std::max<double>(py, sy0);
        for (int px = static_cast<int>(sx0); px < picture.width() && px < sx1; ++px) {
          // Shrinking 3 pixels to 2 gives scaleX 1.5: target 0 takes source pixel 0 with weight 1
          // and pixel 1 with weight 0.5.
          const double w = wy * (std::min<double>(px + 1, sx1) - std::max<double>(px, sx0));
          const RgbComponents c = GetRgb(picture.pixels_[picture.index(px, py)]);
          red += w * c.red;
          green += w * c.green;
          blue += w * c.blue;
          weight += w;
        }
      }
      // Dividing by the weight actually gathered keeps the brightness right where the area is cut
      // off at the source's edge; a zero weight would have no average.
      if (weight <= 0) continue;
      setPixel(x + tx, y + ty,
               RGB(static_cast<int>(std::lround(red / weight)),
                   static_cast<int>(std::lround(green / weight)),
                   static_cast<int>(std::lround(blue / weight))));
    }
  }
}

}  // namespace tessaro
