#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaro {

// The area of every pixel of a canvas of width x height pixels, 0 for pixels of no area, inside
// a one-pixel frame of kOutside so that looking at any neighbour of a canvas pixel needs no
// bounds test.
class AreaLabels {
 public:
  static constexpr std::int32_t kOutside = -1;

  AreaLabels(int width, int height)
      : width_(width),
        height_(height),
        cells_(static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2), 0) {
    for (int x = -1; x <= width; ++x) at(x, -1) = at(x, height) = kOutside;
    for (int y = 0; y < height; ++y) at(-1, y) = at(width, y) = kOutside;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels -1..width x -1..height; those outside the canvas hold kOutside.
  std::int32_t& at(int x, int y) { return cells_[index(x, y)]; }
  std::int32_t at(int x, int y) const { return cells_[index(x, y)]; }
  bool onCanvas(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Row y's pixels from x = -1 on: row(y)[x + 1] is pixel (x, y); rows lie stride() apart.
  const std::int32_t* row(int y) const { return &cells_[index(-1, y)]; }
  std::int32_t* row(int y) { return &cells_[index(-1, y)]; }
  std::ptrdiff_t stride() const { return width_ + 2; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(width_ + 2) +
           static_cast<std::size_t>(x + 1);
  }

  int width_;
  int height_;
  std::vector<std::int32_t> cells_;
};

}  // namespace tessaro
