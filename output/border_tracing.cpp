#include "output/border_tracing.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tessaro {

namespace {

// Directions along the lattice, clockwise on the screen: right, down, left, up.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};
constexpr int Reverse(int direction) { return (direction + 2) % 4; }

// Per lattice point, how many border edges meet there (in the high half) and the directions in
// which the edges no path has taken yet leave it (bit d of the low half for direction d).
class LatticePoints {
 public:
  explicit LatticePoints(const AreaLabels& labels)
      : width_(labels.width()),
        height_(labels.height()),
        stride_(width_ + 1),
        step_{1, stride_, -1, -stride_},
        edges_(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_ + 1)) {
    // Point (x, y) touches the pixels a = (x - 1, y - 1), b = (x, y - 1), c = (x - 1, y) and
    // d = (x, y): its edge to the right separates b and d, down c and d, left a and c, up a and b.
    for (int y = 0; y <= height_; ++y) {
      const std::int32_t* above = labels.row(y - 1);  // from x = -1
      const std::int32_t* below = labels.row(y);
      std::uint8_t* edges = &edges_[index(0, y)];
      for (int x = 0; x <= width_; ++x) {
        const std::int32_t a = above[x], b = above[x + 1], c = below[x], d = below[x + 1];
        const unsigned right = b != d, down = c != d, left = a != c, up = a != b;
        const unsigned count = right + down + left + up;
        edges[x] = static_cast<std::uint8_t>(count << 4 | right | down << 1 | left << 2 | up << 3);
      }
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  std::ptrdiff_t index(int x, int y) const {
    return static_cast<std::ptrdiff_t>(y) * stride_ + static_cast<std::ptrdiff_t>(x);
  }
  // How many border edges meet at the point.
  int borderCount(std::ptrdiff_t point) const { return edges_[point] >> 4; }
  unsigned untaken(std::ptrdiff_t point) const { return edges_[point] & 15u; }
  // Takes the edge from the point in direction, at both its ends; gives the point it leads to.
  std::ptrdiff_t take(std::ptrdiff_t point, int direction) {
    const std::ptrdiff_t next = point + step_[direction];
    edges_[point] &= static_cast<std::uint8_t>(~(1u << direction));
    edges_[next] &= static_cast<std::uint8_t>(~(1u << Reverse(direction)));
    return next;
  }

 private:
  int width_;
  int height_;
  std::ptrdiff_t stride_;
  std::ptrdiff_t step_[4];
  std::vector<std::uint8_t> edges_;
};

// Follows the border from lattice point (x, y) in direction through the points where only two
// border edges meet, taking every edge it runs along, until it reaches a junction or its start.
BorderPath Follow(LatticePoints& lattice, int x, int y, int direction) {
  const std::ptrdiff_t start = lattice.index(x, y);
  BorderPath path;
  path.points.push_back({x, y});
  std::ptrdiff_t point = start;
  for (;;) {
    point = lattice.take(point, direction);
    x += kDx[direction];
    y += kDy[direction];
    if (point == start || lattice.borderCount(point) != 2) break;
    // The edge it came along is taken: the other one is all that is left here.
    const int next = std::countr_zero(lattice.untaken(point));
    if (next != direction) path.points.push_back({x, y});
    direction = next;
  }
  if (point == start) {
    path.closed = true;
  } else {
    path.points.push_back({x, y});
  }
  return path;
}

}  // namespace

std::vector<BorderPath> TraceBorders(const AreaLabels& labels) {
  LatticePoints lattice(labels);
  std::vector<BorderPath> paths;
  for (int y = 0; y <= lattice.height(); ++y) {
    for (int x = 0; x <= lattice.width(); ++x) {
      const std::ptrdiff_t point = lattice.index(x, y);
      if (lattice.borderCount(point) <= 2) continue;
      for (unsigned left = lattice.untaken(point); left != 0; left = lattice.untaken(point)) {
        paths.push_back(Follow(lattice, x, y, std::countr_zero(left)));
      }
    }
  }
  // What is left are rings without junctions. Met in row-major order, a ring's first point is
  // its top-left corner, with its edges to the right and downwards.
  for (int y = 0; y <= lattice.height(); ++y) {
    for (int x = 0; x < lattice.width(); ++x) {
      if (lattice.untaken(lattice.index(x, y)) != 0) paths.push_back(Follow(lattice, x, y, 0));
    }
  }
  return paths;
}

}  // namespace tessaro
