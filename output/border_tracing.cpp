#include "output/border_tracing.h"

#include <cstddef>
#include <cstdint>

namespace tessaro {

namespace {

// Directions along the lattice, clockwise on the screen: right, down, left, up.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// The unit edges of the lattice, flagged where they separate two labels and once a path took
// them. Both kinds are stored with a spare slot before the first and after the last edge of a
// line, so that every edge of every lattice point can be looked at without bounds tests.
class LatticeEdges {
 public:
  static constexpr std::uint8_t kBorder = 1;
  static constexpr std::uint8_t kTaken = 2;

  explicit LatticeEdges(const AreaLabels& labels)
      : width_(labels.width()),
        height_(labels.height()),
        across_(static_cast<std::size_t>(width_ + 2) * static_cast<std::size_t>(height_ + 1), 0),
        down_(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_ + 2), 0) {
    for (int y = 0; y <= height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (labels.at(x, y - 1) != labels.at(x, y)) acrossAt(x, y) = kBorder;
      }
    }
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x <= width_; ++x) {
        if (labels.at(x - 1, y) != labels.at(x, y)) downAt(x, y) = kBorder;
      }
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }

  // The edge leaving lattice point (x, y) in direction.
  std::uint8_t& edge(int x, int y, int direction) {
    switch (direction) {
      case 0: return acrossAt(x, y);
      case 1: return downAt(x, y);
      case 2: return acrossAt(x - 1, y);
      default: return downAt(x, y - 1);
    }
  }
  bool border(int x, int y, int direction) { return (edge(x, y, direction) & kBorder) != 0; }
  bool untaken(int x, int y, int direction) { return edge(x, y, direction) == kBorder; }
  int borderCount(int x, int y) {
    return border(x, y, 0) + border(x, y, 1) + border(x, y, 2) + border(x, y, 3);
  }

 private:
  // The edge from (x, y) to (x + 1, y), x from -1 to width.
  std::uint8_t& acrossAt(int x, int y) {
    return across_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 2) +
                   static_cast<std::size_t>(x + 1)];
  }
  // The edge from (x, y) to (x, y + 1), y from -1 to height.
  std::uint8_t& downAt(int x, int y) {
    return down_[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(width_ + 1) +
                 static_cast<std::size_t>(x)];
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> across_;
  std::vector<std::uint8_t> down_;
};

// Follows the border from lattice point (x, y) in direction through the points where only two
// border edges meet, taking every edge it runs along, until it reaches a junction or its start.
BorderPath Follow(LatticeEdges& edges, int x, int y, int direction) {
  const LatticePoint start{x, y};
  BorderPath path;
  path.points.push_back(start);
  for (;;) {
    edges.edge(x, y, direction) |= LatticeEdges::kTaken;
    x += kDx[direction];
    y += kDy[direction];
    if (LatticePoint{x, y} == start || edges.borderCount(x, y) != 2) break;
    const int straight = direction;
    const int right = (direction + 1) % 4;
    const int left = (direction + 3) % 4;
    direction = edges.border(x, y, straight) ? straight : edges.border(x, y, right) ? right : left;
    if (direction != straight) path.points.push_back({x, y});
  }
  if (LatticePoint{x, y} == start) {
    path.closed = true;
  } else {
    path.points.push_back({x, y});
  }
  return path;
}

}  // namespace

std::vector<BorderPath> TraceBorders(const AreaLabels& labels) {
  LatticeEdges edges(labels);
  std::vector<BorderPath> paths;
  for (int y = 0; y <= edges.height(); ++y) {
    for (int x = 0; x <= edges.width(); ++x) {
      if (edges.borderCount(x, y) <= 2) continue;
      for (int direction = 0; direction < 4; ++direction) {
        if (edges.untaken(x, y, direction)) paths.push_back(Follow(edges, x, y, direction));
      }
    }
  }
  // What is left are rings without junctions. Met in row-major order, a ring's first point is
  // its top-left corner, with its edges to the right and downwards.
  for (int y = 0; y <= edges.height(); ++y) {
    for (int x = 0; x < edges.width(); ++x) {
      if (edges.untaken(x, y, 0)) paths.push_back(Follow(edges, x, y, 0));
    }
  }
  return paths;
}

}  // namespace tessaro
