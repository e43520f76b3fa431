#include "stipple/perceptual_match.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

namespace {

// A bound is compared with the best difference so far after this relative margin, which covers
// the rounding of both computations: a paint is skipped only when it is surely farther.
constexpr double kBoundMargin = 1.0 - 1e-9;

double Chroma(const LabColor& lab) { return std::sqrt(lab.a * lab.a + lab.b * lab.b); }

double Seventh(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// A lower bound of DeltaE2000(target, paint), from the terms of the formula:
//   dE^2 = (dL/S_L)^2 + x^2 + y^2 + R_T x y,  x = dC'/S_C, y = dH'/S_H.
// The lightness term is exact. |R_T| <= R_C sin 60 deg, so x^2 + y^2 + R_T x y >= (1 - R_C
// sin 60 / 2) (x^2 + y^2); S_H <= S_C, so x^2 + y^2 >= (dC'^2 + dH'^2) / S_C^2; and dC'^2 +
// dH'^2 is the squared distance of the two (a', b) points, a' = (1 + G) a. The mean C' is at
// most (1 + G) times the mean C*ab, which bounds S_C and R_C from above.
// The lightness term of CIEDE2000, |dL| / S_L with S_L = 1 + 0.015 (Lm - 50)^2 / sqrt(20 +
// (Lm - 50)^2) at the mean lightness Lm. For a fixed target it grows with |dL| on either side
// (S_L rises by less than 0.0083 per unit of dL, and |dL| <= 100), so it also bounds every paint
// farther out in lightness.
double LightnessTerm(const LabColor& target, const LabColor& paint) {
  const double meanL = (target.L + paint.L) / 2 - 50;
  const double lightnessWeight = 1 + 0.015 * meanL * meanL / std::sqrt(20 + meanL * meanL);
  return std::abs(paint.L - target.L) / lightnessWeight;
}

double LowerBound(const LabColor& target, double targetChroma, const LabColor& paint,
                  double paintChroma) {
  const double lightness = LightnessTerm(target, paint);

  const double meanChroma = (targetChroma + paintChroma) / 2;
  const double c7 = Seventh(meanChroma);
  constexpr double k25To7 = 6103515625.0;  // 25^7
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + k25To7)));
  const double meanChromaPrime = (1 + g) * meanChroma;
  const double cp7 = Seventh(meanChromaPrime);
  const double rotationShare = 0.8660254037844387 * std::sqrt(cp7 / (cp7 + k25To7));
  const double da = (1 + g) * (paint.a - target.a);
  const double db = paint.b - target.b;
  const double chromaWeight = 1 + 0.045 * meanChromaPrime;
  const double colorfulness =
      (1 - rotationShare) * (da * da + db * db) / (chromaWeight * chromaWeight);
  return std::sqrt(lightness * lightness + colorfulness);
}

}  // namespace

PerceptualMatcher::PerceptualMatcher(const Palette& palette) {
  std::vector<ColorValue> colors;
  for (int i = 1; i <= palette.count(); ++i) colors.push_back(palette[i].color());
  labs_.resize(colors.size() + 1);
  SrgbToLab(colors, std::span<LabColor>(labs_).subspan(1));
  for (int i = 1; i <= palette.count(); ++i) {
    const LabColor& lab = labs_[static_cast<std::size_t>(i)];
    byLight_.push_back({lab, Chroma(lab), i});
  }
  std::stable_sort(byLight_.begin(), byLight_.end(),
                   [](const SortedPaint& a, const SortedPaint& b) { return a.lab.L < b.lab.L; });
}

int PerceptualMatcher::nearest(ColorValue color, int hint) {
  const auto known = answers_.find(color);
  if (known != answers_.end()) return known->second;
  const int index = nearest(SrgbToLab(color), {}, hint).index;
  answers_.emplace(color, index);
  return index;
}

PerceptualMatcher::Match PerceptualMatcher::nearest(const LabColor& target,
                                                    const std::vector<bool>& skip, int hint) const {
  // A near hint makes the bounds below rule out more paints from the start; the scan still
  // compares every paint they cannot rule out, the hint again among them.
  Match best;
  if (hint > 0 && hint < static_cast<int>(labs_.size()) &&
      (skip.empty() || !skip[static_cast<std::size_t>(hint)])) {
    best = {hint, DeltaE2000(target, labOf(hint))};
  }
  const double targetChroma = Chroma(target);
  const auto consider = [&](const SortedPaint& paint) {
    if (!skip.empty() && skip[static_cast<std::size_t>(paint.index)]) return;
    if (LowerBound(target, targetChroma, paint.lab, paint.chroma) * kBoundMargin > best.distance) {
      return;
    }
    const double distance = DeltaE2000(target, paint.lab);
    if (distance < best.distance || (distance == best.distance && paint.index > best.index)) {
      best = {paint.index, distance};
    }
  };
  // Beyond this lightness difference on either side no paint can be as near as the best.
  const auto outOfReach = [&](const SortedPaint& paint) {
    return LightnessTerm(target, paint.lab) * kBoundMargin > best.distance;
  };

  const auto start = std::lower_bound(
      byLight_.begin(), byLight_.end(), target.L,
      [](const SortedPaint& paint, double lightness) { return paint.lab.L < lightness; });
  auto up = start;
  auto down = start;
  bool upOpen = up != byLight_.end();
  bool downOpen = down != byLight_.begin();
  while (upOpen || downOpen) {
    if (upOpen) {
      if (outOfReach(*up)) {
        upOpen = false;
      } else {
        consider(*up);
        upOpen = ++up != byLight_.end();
      }
    }
    if (downOpen) {
      if (outOfReach(*(down - 1))) {
        downOpen = false;
      } else {
        consider(*--down);
        downOpen = down != byLight_.begin();
      }
    }
  }
  return best;
}

}  // namespace tessaro
