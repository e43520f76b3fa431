#include "output/area_room.h"

#include <algorithm>
#include <limits>

namespace tessaro {

namespace {

// Rounds towards minus infinity.
std::int64_t FloorDivide(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

// The distance from n to the interval [low, high] of the line.
std::int64_t Gap(std::int64_t n, std::int64_t low, std::int64_t high) {
  return std::max<std::int64_t>({0, low - n, n - high});
}

}  // namespace

AreaRoom::AreaRoom(const AreaLabels& labels)
    : labels_(labels),
      reach_(static_cast<std::size_t>(labels.width() + 2) *
                 static_cast<std::size_t>(labels.height() + 2),
             std::numeric_limits<std::int32_t>::max() / 2) {
  const int width = labels.width();
  const int height = labels.height();
  // The nearest pixel of another area lies next to a pixel of this area that has a neighbour
  // of another area, one step closer, or is that neighbour itself: the reach is one more than the
  // chessboard distance to the pixels with a neighbour of another area, which have reach 1.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int32_t own = labels.at(x, y);
      const bool edge = labels.at(x - 1, y - 1) != own || labels.at(x, y - 1) != own ||
                        labels.at(x + 1, y - 1) != own || labels.at(x - 1, y) != own ||
                        labels.at(x + 1, y) != own || labels.at(x - 1, y + 1) != own ||
                        labels.at(x, y + 1) != own || labels.at(x + 1, y + 1) != own;
      if (edge) reach_[index(x, y)] = 1;
    }
  }
  // Chessboard distance by two sweeps over the eight neighbours, which is exact for this metric.
  const std::ptrdiff_t stride = width + 2;
  for (int y = 0; y < height; ++y) {
    std::int32_t* cell = &reach_[index(0, y)];
    for (int x = 0; x < width; ++x, ++cell) {
      const std::int32_t before =
          std::min({cell[-1], cell[-stride - 1], cell[-stride], cell[-stride + 1]});
      *cell = std::min(*cell, before + 1);
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    std::int32_t* cell = &reach_[index(width - 1, y)];
    for (int x = width - 1; x >= 0; --x, --cell) {
      const std::int32_t after =
          std::min({cell[1], cell[stride + 1], cell[stride], cell[stride - 1]});
      *cell = std::min(*cell, after + 1);
    }
  }
}

double AreaRoom::roomAt(std::int32_t area, std::int64_t nx, std::int64_t ny,
                        std::int64_t denominator) const {
  const int width = labels_.width();
  const int height = labels_.height();
  const std::int64_t px = FloorDivide(nx, denominator);
  const std::int64_t py = FloorDivide(ny, denominator);
  if (px < 0 || py < 0 || px >= width || py >= height) return 0;
  const int x = static_cast<int>(px);
  const int y = static_cast<int>(py);
  if (labels_.at(x, y) != area) return 0;
  // Distances in units of 1 / denominator. The canvas's outside first.
  std::int64_t nearest = std::min({nx, width * denominator - nx, ny, height * denominator - ny});
  // Every pixel nearer than the reach is of the area, and a pixel of another area at chessboard
  // distance r lies at most r away from the point while one at r + 1 lies at least r away: the
  // nearest pixel of another area is on the ring at the reach.
  const int r = reach(x, y);
  const auto consider = [&](int qx, int qy) {
    if (!labels_.onCanvas(qx, qy) || labels_.at(qx, qy) == area) return;
    const std::int64_t gx = Gap(nx, qx * denominator, (qx + 1) * denominator);
    const std::int64_t gy = Gap(ny, qy * denominator, (qy + 1) * denominator);
    nearest = std::min(nearest, std::max(gx, gy));
  };
  for (int i = -r; i <= r; ++i) {
    consider(x + i, y - r);
    consider(x + i, y + r);
  }
  for (int j = -r + 1; j <= r - 1; ++j) {
    consider(x - r, y + j);
    consider(x + r, y + j);
  }
  return 2.0 * static_cast<double>(nearest) / static_cast<double>(denominator);
}

}  // namespace tessaro
