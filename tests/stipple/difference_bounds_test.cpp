#include "stipple/difference_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "program/color.h"

namespace tessaro::ciede2000 {
namespace {

// A search skips a paint when its squared bound, shrunk by this factor, exceeds the square of
// the difference to beat; so every bound shrunk by it must be at most the exact square.
constexpr double kAllowance = (1 - 1e-9) * (1 - 1e-9);

// The lightness term of CIEDE2000 as the formula gives it: |dL| / S_L, with
// S_L = 1 + 0.015 (Lm - 50)^2 / sqrt(20 + (Lm - 50)^2) at the mean lightness Lm.
double FormulaLightnessTerm(const LabColor& first, const LabColor& second) {
  const double offset = (first.L + second.L) / 2 - 50;
  const double weight = 1 + 0.015 * offset * offset / std::sqrt(20 + offset * offset);
  return std::abs(second.L - first.L) / weight;
}

// Pairs of sRGB colours in Lab: far apart, close together, near-greys on both sides of the
// a* and b* axes, and strong blues, where the rotation term of the formula acts.
std::vector<std::pair<LabColor, LabColor>> TestPairs() {
  std::mt19937 random(2000);
  std::uniform_int_distribution<int> component(0, 255);
  std::uniform_int_distribution<int> step(-4, 4);
  const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  std::vector<ColorValue> colors;  // first and second of each pair
  for (int i = 0; i < 30000; ++i) {
    int r = component(random);
    int g = component(random);
    int b = component(random);
    if (i % 4 == 1) {  // a near-grey
      g = r + step(random);
      b = r + step(random);
    } else if (i % 4 == 2) {  // a strong blue
      r /= 4;
      g /= 2;
      b = 160 + b / 3;
    }
    const ColorValue first = RGB(clamp(r), clamp(g), clamp(b));
    const ColorValue second =
        (i / 4) % 2 == 0
            ? RGB(component(random), component(random), component(random))
            : RGB(clamp(r + step(random)), clamp(g + step(random)), clamp(b + step(random)));
    colors.push_back(first);
    colors.push_back(second);
  }
  std::vector<LabColor> labs(colors.size());
  SrgbToLab(colors, labs);
  std::vector<std::pair<LabColor, LabColor>> pairs;
  for (std::size_t k = 0; k < labs.size(); k += 2) pairs.push_back({labs[k], labs[k + 1]});
  return pairs;
}

TEST(DifferenceBounds, NeverExceedTheDifferenceOfRandomPairs) {
  for (const auto& [target, paint] : TestPairs()) {
    const double difference = DeltaE2000(target, paint);
    const double squared = difference * difference;
    const double exactLightness = FormulaLightnessTerm(target, paint);
    const double lightness = LightnessLowerBound(target, paint.L);
    const double first = SquaredLowerBound(lightness, target, Chroma(target), paint, Chroma(paint));
    const double close = CloseSquaredBound(lightness, target, Chroma(target), paint, Chroma(paint));
    const auto pair = [&] {
      return testing::Message() << target.L << " " << target.a << " " << target.b << " / "
                                << paint.L << " " << paint.a << " " << paint.b;
    };
    ASSERT_LE(exactLightness * exactLightness * kAllowance, squared) << pair();
    // The cheap lightness bound stays below the exact term, and close to it.
    ASSERT_LE(lightness * kAllowance, exactLightness) << pair();
    ASSERT_GE(lightness, exactLightness * 0.998) << pair();
    ASSERT_LE(first * kAllowance, squared) << pair();
    ASSERT_LE(close * kAllowance, squared) << pair();
  }
}

TEST(DifferenceBounds, OfABoxNeverExceedTheDifferenceOfAPaintInIt) {
  const std::vector<std::pair<LabColor, LabColor>> pairs = TestPairs();
  std::mt19937 random(6);
  std::uniform_int_distribution<std::size_t> pick(0, pairs.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    // A box around a few paints, some close to the target and some not.
    const LabColor target = pairs[pick(random)].first;
    std::vector<LabColor> paints = {pairs[pick(random)].second, pairs[pick(random)].second};
    if (i % 2 == 0) paints.push_back({target.L + 2, target.a - 3, target.b + 1});
    LabColor low = paints[0];
    LabColor high = paints[0];
    double highestChroma = 0;
    for (const LabColor& p : paints) {
      low = {std::min(low.L, p.L), std::min(low.a, p.a), std::min(low.b, p.b)};
      high = {std::max(high.L, p.L), std::max(high.a, p.a), std::max(high.b, p.b)};
      highestChroma = std::max(highestChroma, Chroma(p));
    }
    const double bound = SquaredBoxBound(target, Chroma(target), low, high, highestChroma);
    for (const LabColor& p : paints) {
      const double difference = DeltaE2000(target, p);
      ASSERT_LE(bound * kAllowance, difference * difference)
          << target.L << " " << target.a << " " << target.b << " / " << p.L << " " << p.a << " "
          << p.b;
    }
  }
}

// The box around colours, and the highest chroma among them.
struct ColorBox {
  LabColor low;
  LabColor high;
  double highestChroma = 0;
};

ColorBox BoxAround(const std::vector<LabColor>& colors) {
  ColorBox box{colors[0], colors[0]};
  for (const LabColor& c : colors) {
    box.low = {std::min(box.low.L, c.L), std::min(box.low.a, c.a), std::min(box.low.b, c.b)};
    box.high = {std::max(box.high.L, c.L), std::max(box.high.a, c.a), std::max(box.high.b, c.b)};
    box.highestChroma = std::max(box.highestChroma, Chroma(c));
  }
  return box;
}

TEST(DifferenceBounds, OfTwoBoxesNeverExceedTheDifferenceOfColoursInThem) {
  const std::vector<std::pair<LabColor, LabColor>> pairs = TestPairs();
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, pairs.size() - 1);
  std::uniform_int_distribution<int> size(1, 3);
  for (int i = 0; i < 20000; ++i) {
    // Boxes of one colour each (the bound is then close to the lightness and chroma terms) up
    // to boxes of three, the second box's colours taken near the first's or anywhere.
    const std::pair<LabColor, LabColor>& pair = pairs[pick(random)];
    std::vector<LabColor> first = {pair.first};
    std::vector<LabColor> second = {pair.second};
    for (int k = size(random); k > 1; --k) {
      first.push_back(pairs[pick(random)].first);
      second.push_back(pairs[pick(random)].second);
    }
    const ColorBox one = BoxAround(first);
    const ColorBox other = BoxAround(second);
    const double bound = SquaredBoxesBound(one.low, one.high, one.highestChroma, other.low,
                                           other.high, other.highestChroma);
    for (const LabColor& f : first) {
      for (const LabColor& s : second) {
        const double difference = DeltaE2000(f, s);
        ASSERT_LE(bound * kAllowance, difference * difference)
            << f.L << " " << f.a << " " << f.b << " / " << s.L << " " << s.a << " " << s.b;
      }
    }
  }
}

}  // namespace
}  // namespace tessaro::ciede2000
