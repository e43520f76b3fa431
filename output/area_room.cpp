#include "output/area_room.h"

#include <algorithm>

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
             kFar) {
  const int width = labels.width();
  const int height = labels.height();
  // The nearest pixel of another area lies next to a pixel of this area that has a neighbour
  // of another area, one step closer, or is that neighbour itself: the reach is one more than the
  // chessboard distance to the pixels with a neighbour of another area, which have reach 1.
  const std::ptrdiff_t stride = labels.stride();
  for (int y = 0; y < height; ++y) {
    const std::int32_t* pixel = labels.row(y) + 1;
    std::int32_t* reach = &reach_[index(0, y)];
    for (int x = 0; x < width; ++x, ++pixel) {
      const std::int32_t own = *pixel;
      const bool edge = (pixel[-stride - 1] != own) | (pixel[-stride] != own) |
                        (pixel[-stride + 1] != own) | (pixel[-1] != own) | (pixel[1] != own) |
                        (pixel[stride - 1] != own) | (pixel[stride] != own) |
                        (pixel[stride + 1] != own);
      reach[x] = edge ? 1 : kFar;
    }
  }
  // The chessboard distance by a sweep down and a sweep up over the eight neighbours, which is
  // exact for this metric: each sweep takes the row before it at once, then runs along the row.
  const auto sweep = [&](int y, std::ptrdiff_t before) {
    std::int32_t* reach = &reach_[index(0, y)];
    const std::int32_t* previous = reach + before;
    for (int x = 0; x < width; ++x) {
      reach[x] = std::min(reach[x], std::min({previous[x - 1], previous[x], previous[x + 1]}) + 1);
    }
  };
  for (int y = 0; y < height; ++y) {
    sweep(y, -stride);
    std::int32_t* reach = &reach_[index(0, y)];
    for (int x = 1; x < width; ++x) reach[x] = std::min(reach[x], reach[x - 1] + 1);
  }
  for (int y = height - 1; y >= 0; --y) {
    sweep(y, stride);
    std::int32_t* reach = &reach_[index(0, y)];
    for (int x = width - 2; x >= 0; --x) reach[x] = std::min(reach[x], reach[x + 1] + 1);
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
  const int left = std::max(x - r, 0);
  const int right = std::min(x + r, width - 1);
  const auto considerRow = [&](int qy, int first, int last) {
    if (qy < 0 || qy >= height) return;
    const std::int64_t gy = Gap(ny, qy * denominator, (qy + 1) * denominator);
    const std::int32_t* label = labels_.row(qy) + 1;
    for (int qx = first; qx <= last; ++qx) {
      if (label[qx] == area) continue;
      const std::int64_t gx = Gap(nx, qx * denominator, (qx + 1) * denominator);
      nearest = std::min(nearest, std::max(gx, gy));
    }
  };
  considerRow(y - r, left, right);
  considerRow(y + r, left, right);
  for (int qy = std::max(y - r + 1, 0); qy <= std::min(y + r - 1, height - 1); ++qy) {
    if (x - r >= 0) considerRow(qy, x - r, x - r);
    if (x + r < width) considerRow(qy, x + r, x + r);
  }
  return 2.0 * static_cast<double>(nearest) / static_cast<double>(denominator);
}

}  // namespace tessaro
