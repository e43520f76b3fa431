#include "stipple/color_match.h"

#include <algorithm>
#include <limits>

namespace tessaro {

namespace {

// Squared distances replace the single-precision lengths of the colour distance: for components
// 0..255 the sums of squares are exact integers whose square roots keep their order and stay
// distinct, so every comparison comes out the same.
int SquaredDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The distance between white and black, the largest there is; the search starts from it, so
// the first candidate is always taken.
constexpr int kLargestDistance = 3 * 255 * 255;

// sum / count rounded to the nearest integer, halves to even.
int RoundedMean(int sum, int count) {
  const int quotient = sum / count;
  const int twiceRest = 2 * (sum % count);
  if (twiceRest > count || (twiceRest == count && quotient % 2 == 1)) return quotient + 1;
  return quotient;
}

}  // namespace

RgbComponents SampleStippleColor(const ProgramData& data, SampleMethod method, int x, int y) {
  const Canvas& canvas = data.WorkFrame;
  if (method == SampleMethod::Sampling) {
    return GetRgb(canvas.pixel(x + data.HalfStippleSize, y + data.HalfStippleSize));
  }
  const int size = data.StippleSize;
  const int right = std::min(x + size, data.WorkWidth);
  const int bottom = std::min(y + size, data.WorkHeight);
  int red = 0, green = 0, blue = 0, count = 0;
  for (int py = y; py < bottom; ++py) {
    for (int px = x; px < right; ++px) {
      const RgbComponents c = GetRgb(canvas.pixel(px, py));
      red += c.red;
      green += c.green;
      blue += c.blue;
      ++count;
    }
  }
  if (count == 0) return {};
  return {RoundedMean(red, count), RoundedMean(green, count), RoundedMean(blue, count)};
}

void ColorMatch(const Palette& palette, RgbComponents& color, int& index, int exclude) {
  int bestDistance = kLargestDistance;
  int bestIndex = 0;
  for (int i = 1; i <= palette.count(); ++i) {
    if (i == exclude) continue;
    const PaintRecord& paint = palette[i];
    const int d =
        SquaredDistance(color.red, color.green, color.blue, paint.Red, paint.Green, paint.Blue);
    if (d <= bestDistance) {
      bestDistance = d;
      bestIndex = i;
    }
  }
  if (bestIndex == 0) return;
  index = bestIndex;
  const PaintRecord& chosen = palette[bestIndex];
  color = {chosen.Red, chosen.Green, chosen.Blue};
}

namespace {

constexpr int kCellShift = 4;  // cells of 16 levels a side
constexpr int kCellsPerSide = 256 >> kCellShift;
constexpr int kCellSize = 1 << kCellShift;

// The squared distances from a component value to the nearest and the farthest of
// lo..lo + kCellSize - 1.
int NearestGap(int value, int lo) {
  const int gap = std::max({lo - value, value - (lo + kCellSize - 1), 0});
  return gap * gap;
}
int FarthestGap(int value, int lo) {
  const int gap = std::max(value - lo, lo + kCellSize - 1 - value);
  return gap * gap;
}

}  // namespace

PaintMatcher::PaintMatcher(const Palette& palette)
    : candidates_(kCellsPerSide * kCellsPerSide * kCellsPerSide),
      known_(candidates_.size(), false) {
  for (int i = 1; i <= palette.count(); ++i) {
    red_.push_back(palette[i].Red);
    green_.push_back(palette[i].Green);
    blue_.push_back(palette[i].Blue);
  }
  gaps_.resize(red_.size());
}

const std::vector<int>& PaintMatcher::candidatesOf(int cell) const {
  std::vector<int>& candidates = candidates_[static_cast<std::size_t>(cell)];
  if (known_[static_cast<std::size_t>(cell)]) return candidates;
  known_[static_cast<std::size_t>(cell)] = true;
  const int r = (cell / (kCellsPerSide * kCellsPerSide)) * kCellSize;
  const int g = (cell / kCellsPerSide % kCellsPerSide) * kCellSize;
  const int b = (cell % kCellsPerSide) * kCellSize;
  const std::size_t count = red_.size();
  // Every colour of the cell lies within bound of some paint, so a paint farther than bound
  // from the whole cell is never the nearest, nor equally near.
  int bound = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < count; ++i) {
    bound = std::min(
        bound, FarthestGap(red_[i], r) + FarthestGap(green_[i], g) + FarthestGap(blue_[i], b));
  }
  for (std::size_t i = 0; i < count; ++i) {
    gaps_[i] = NearestGap(red_[i], r) + NearestGap(green_[i], g) + NearestGap(blue_[i], b);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (gaps_[i] <= bound) candidates.push_back(static_cast<int>(i) + 1);
  }
  return candidates;
}

int PaintMatcher::nearest(RgbComponents color) const {
  if (red_.empty()) return 0;
  const int cell = (color.red >> kCellShift) * kCellsPerSide * kCellsPerSide +
                   (color.green >> kCellShift) * kCellsPerSide + (color.blue >> kCellShift);
  int bestDistance = kLargestDistance;
  int bestIndex = 0;
  for (const int index : candidatesOf(cell)) {
    const auto i = static_cast<std::size_t>(index) - 1;
    const int d = SquaredDistance(color.red, color.green, color.blue, red_[i], green_[i], blue_[i]);
    if (d <= bestDistance) {
      bestDistance = d;
      bestIndex = index;
    }
  }
  return bestIndex;
}

}  // namespace tessaro
