#include "output/leader_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

namespace tessaro {

namespace {

// How far from its area a label may go, and the clearance it keeps from other labels, symbols and
// lines, which is also the gap between the label and the start of its line.
constexpr double kLeaderReachMm = 12;
constexpr double kLeaderGapMm = 0.3;

// What covers a canvas pixel, as bits.
constexpr std::uint8_t kSymbolHere = 1;  // a symbol or a label
constexpr std::uint8_t kLineHere = 2;    // a leader line
constexpr std::uint8_t kTargetHere = 4;  // the roomiest pixel of an area still without label

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  Box grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
  bool holds(double x, double y) const { return x > left && x < right && y > top && y < bottom; }
};

// The pixels of the canvas with what covers them.
class Occupancy {
 public:
  Occupancy(int width, int height)
      : width_(width),
        height_(height),
        cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

  // Every pixel the box touches gets what.
  void mark(const Box& box, std::uint8_t what) {
    ForPixels(*this, box, [&](std::uint8_t& cell) {
      cell |= what;
      return true;
    });
  }
  void mark(int x, int y, std::uint8_t what) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) cells_[index(x, y)] |= what;
  }
  // Whether the box lies on the canvas and touches no pixel that holds any of what.
  bool free(const Box& box, std::uint8_t what) const {
    if (box.left < 0 || box.top < 0 || box.right > width_ || box.bottom > height_) return false;
    return ForPixels(*this, box, [&](const std::uint8_t& cell) { return (cell & what) == 0; });
  }
  // The pixels a line from (x0, y0) to (x1, y1) passes, in quarter-pixel steps: each is visited
  // with visit, which stops the walk by returning false.
  template <typename Visit>
  bool alongLine(double x0, double y0, double x1, double y1, Visit visit) {
    const int steps = 1 + static_cast<int>(4 * std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
    for (int k = 0; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const int x = static_cast<int>(std::floor(x0 + t * (x1 - x0)));
      const int y = static_cast<int>(std::floor(y0 + t * (y1 - y0)));
      if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
      if (!visit(cells_[index(x, y)])) return false;
    }
    return true;
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  // Visits the cells of the pixels the box touches, as for alongLine; self is the occupancy,
  // const or not.
  template <typename Self, typename Visit>
  static bool ForPixels(Self& self, const Box& box, Visit visit) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.top)));
    const int x1 = std::min(self.width_, static_cast<int>(std::ceil(box.right)));
    const int y1 = std::min(self.height_, static_cast<int>(std::ceil(box.bottom)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!visit(self.cells_[self.index(x, y)])) return false;
      }
    }
    return true;
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> cells_;
};

// A symbol's tight box at its size, centred on its place, in canvas pixels.
Box SymbolBox(const SymbolBoxes& glyphs, int paint, double x, double y, double points,
              double scale) {
  const SizeMm glyph = glyphs.box[static_cast<std::size_t>(paint)];
  const double halfWidth = glyph.width * points / scale / 2;
  const double halfHeight = glyph.height * points / scale / 2;
  return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

bool Within(const Box& box, const PatternTile& tile) {
  return box.left >= tile.x0 && box.right <= tile.x1 && box.top >= tile.y0 && box.bottom <= tile.y1;
}

// Places the labels of one plan, one area after the other.
class LeaderPlacer {
 public:
  LeaderPlacer(const PatternGeometry& geometry, const PatternLayout& layout,
               const SymbolBoxes& glyphs, const SymbolPlan& plan)
      : geometry_(geometry),
        layout_(layout),
        glyphs_(glyphs),
        occupancy_(geometry.width, geometry.height),
        gap_(kLeaderGapMm / layout.scale),
        rings_(static_cast<int>(std::ceil(kLeaderReachMm / layout.scale))) {
    for (const PlacedSymbol& symbol : plan.placed) {
      occupancy_.mark(
          SymbolBox(glyphs, symbol.paint, symbol.x, symbol.y, symbol.points, layout.scale),
          kSymbolHere);
    }
    for (const PlacedSymbol& area : plan.listed) {
      occupancy_.mark(static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                      kTargetHere);
    }
  }

  // The area's label at the nearest spot inside another area, else at the nearest spot that
  // covers no label; none when neither is within reach.
  std::optional<LeaderLabel> place(const PlacedSymbol& area) {
    std::optional<LeaderLabel> found = nearest(area, true);
    if (!found) found = nearest(area, false);
    if (found) {
      const Box box{found->left, found->top, found->right, found->bottom};
      occupancy_.mark(box, kSymbolHere);
      occupancy_.alongLine(found->fromX, found->fromY, found->toX, found->toY,
                           [](std::uint8_t& cell) {
                             cell |= kLineHere;
                             return true;
                           });
    }
    return found;
  }

 private:
  // Rings of pixels around the area's roomiest pixel, nearest first; in each ring the candidate
  // nearest the area, the first in row-major order among equals.
  std::optional<LeaderLabel> nearest(const PlacedSymbol& area, bool insideAnArea) {
    const int cx = static_cast<int>(std::floor(area.x));
    const int cy = static_cast<int>(std::floor(area.y));
    for (int ring = 1; ring <= rings_; ++ring) {
      std::optional<LeaderLabel> best;
      double bestDistance = 0;
      for (int y = cy - ring; y <= cy + ring; ++y) {
        const bool edgeRow = y == cy - ring || y == cy + ring;
        for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
          std::optional<LeaderLabel> candidate = tryAt(area, x, y, insideAnArea);
          if (!candidate) continue;
          const double dx = candidate->label.x - area.x, dy = candidate->label.y - area.y;
          const double distance = dx * dx + dy * dy;
          if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
          }
        }
      }
      if (best) return best;
    }
    return std::nullopt;
  }

  // The label centred on pixel (x, y), when it may go there.
  std::optional<LeaderLabel> tryAt(const PlacedSymbol& area, int x, int y, bool insideAnArea) {
    if (x < 0 || y < 0 || x >= geometry_.width || y >= geometry_.height) return std::nullopt;
    if (insideAnArea) {
      const std::int32_t reach =
          geometry_.reach[static_cast<std::size_t>(y) * static_cast<std::size_t>(geometry_.width) +
                          static_cast<std::size_t>(x)];
      const double roomMm = (2.0 * reach - 1) * layout_.scale;
      if (FittingPoints(glyphs_.box[static_cast<std::size_t>(area.paint)], roomMm) == 0) {
        return std::nullopt;
      }
    }
    LeaderLabel leader;
    leader.label = {area.area, area.paint, x + 0.5, y + 0.5, kSmallestSymbolPoints};
    const Box box = SymbolBox(glyphs_, area.paint, leader.label.x, leader.label.y,
                              kSmallestSymbolPoints, layout_.scale);
    const Box clear = box.grown(gap_);
    if (clear.holds(area.x, area.y)) return std::nullopt;
    const Box reached{std::min(clear.left, area.x), std::min(clear.top, area.y),
                      std::max(clear.right, area.x), std::max(clear.bottom, area.y)};
    const bool onATile =
        std::any_of(layout_.tiles.begin(), layout_.tiles.end(),
                    [&](const PatternTile& tile) { return Within(reached, tile); });
    if (!onATile || !occupancy_.free(clear, kSymbolHere | kLineHere | kTargetHere)) {
      return std::nullopt;
    }
    // The line leaves the clear box towards the area.
    const double dx = area.x - leader.label.x, dy = area.y - leader.label.y;
    const double halfWidth = (clear.right - clear.left) / 2,
                 halfHeight = (clear.bottom - clear.top) / 2;
    const double t = std::min(dx != 0 ? halfWidth / std::abs(dx) : 1.0,
                              dy != 0 ? halfHeight / std::abs(dy) : 1.0);
    leader.fromX = leader.label.x + t * dx;
    leader.fromY = leader.label.y + t * dy;
    leader.toX = area.x;
    leader.toY = area.y;
    const bool clearLine =
        occupancy_.alongLine(leader.fromX, leader.fromY, leader.toX, leader.toY,
                             [](const std::uint8_t& cell) { return (cell & kSymbolHere) == 0; });
    if (!clearLine) return std::nullopt;
    leader.left = box.left;
    leader.top = box.top;
    leader.right = box.right;
    leader.bottom = box.bottom;
    return leader;
  }

  const PatternGeometry& geometry_;
  const PatternLayout& layout_;
  const SymbolBoxes& glyphs_;
  Occupancy occupancy_;
  double gap_;  // canvas pixels
  int rings_;
};

}  // namespace

bool LeaderLabel::shownWhole(const PatternTile& tile) const {
  return Within(
      {std::min(left, toX), std::min(top, toY), std::max(right, toX), std::max(bottom, toY)}, tile);
}

std::vector<LeaderLabel> PlaceLeaderLabels(const PatternGeometry& geometry,
                                           const PatternLayout& layout, const SymbolBoxes& glyphs,
                                           SymbolPlan& plan) {
  std::vector<LeaderLabel> leaders;
  if (plan.listed.empty() || geometry.reach.empty()) return leaders;
  std::vector<std::size_t> order(plan.listed.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto key = [&](std::size_t k) {
    const PlacedSymbol& area = plan.listed[k];
    return std::tuple(geometry.areas[static_cast<std::size_t>(area.area)].pixels, area.y, area.x,
                      area.area);
  };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  LeaderPlacer placer(geometry, layout, glyphs, plan);
  std::vector<bool> placed(plan.listed.size(), false);
  for (const std::size_t k : order) {
    if (std::optional<LeaderLabel> leader = placer.place(plan.listed[k])) {
      leaders.push_back(*leader);
      placed[k] = true;
    }
  }
  std::vector<PlacedSymbol> left;
  for (std::size_t k = 0; k < plan.listed.size(); ++k) {
    if (!placed[k]) left.push_back(plan.listed[k]);
  }
  plan.listed = std::move(left);
  return leaders;
}

}  // namespace tessaro
