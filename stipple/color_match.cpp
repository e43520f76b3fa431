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

PaintMatcher::PaintMatcher(const Palette& palette) {
  entries_.reserve(static_cast<std::size_t>(palette.count()));
  for (int i = 1; i <= palette.count(); ++i) {
    const PaintRecord& p = palette[i];
    entries_.push_back({p.Red + p.Green + p.Blue, p.Red, p.Green, p.Blue, i});
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.sum != b.sum ? a.sum < b.sum : a.index < b.index;
  });
}

int PaintMatcher::nearest(RgbComponents color) const {
  const int target = color.red + color.green + color.blue;
  const auto count = static_cast<std::ptrdiff_t>(entries_.size());
  std::ptrdiff_t up = std::lower_bound(entries_.begin(), entries_.end(), target,
                                       [](const Entry& e, int sum) { return e.sum < sum; }) -
                      entries_.begin();
  std::ptrdiff_t down = up - 1;
  int bestDistance = kLargestDistance + 1;
  int bestIndex = 0;
  constexpr int kNone = std::numeric_limits<int>::max();
  // Walk outwards from the target's sum, always on the side nearer to it, while a paint there
  // could still be as near as the best one: (sum difference)^2 <= 3 * squared distance.
  while (true) {
    const int upGap = up < count ? entries_[up].sum - target : kNone;
    const int downGap = down >= 0 ? target - entries_[down].sum : kNone;
    const bool goUp = upGap <= downGap;
    const int gap = goUp ? upGap : downGap;
    if (gap == kNone || static_cast<long long>(gap) * gap > 3LL * bestDistance) break;
    const Entry& e = entries_[goUp ? up++ : down--];
    const int d = SquaredDistance(color.red, color.green, color.blue, e.red, e.green, e.blue);
    if (d < bestDistance || (d == bestDistance && e.index > bestIndex)) {
      bestDistance = d;
      bestIndex = e.index;
    }
  }
  return bestIndex;
}

}  // namespace tessaro
