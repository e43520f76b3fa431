#include "stipple/perceptual_match.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "stipple/worker_threads.h"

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

// The lightness term of CIEDE2000, |dL| / S_L with S_L = 1 + 0.015 (Lm - 50)^2 / sqrt(20 +
// (Lm - 50)^2) at the mean lightness Lm. For a fixed target it grows with |dL| on either side
// (S_L rises by less than 0.0083 per unit of dL, and |dL| <= 100), so it also bounds every paint
// farther out in lightness.
double LightnessTerm(const LabColor& target, const LabColor& paint) {
  const double meanL = (target.L + paint.L) / 2 - 50;
  const double lightnessWeight = 1 + 0.015 * meanL * meanL / std::sqrt(20 + meanL * meanL);
  return std::abs(paint.L - target.L) / lightnessWeight;
}

constexpr double k25To7 = 6103515625.0;  // 25^7

// The G factor of CIEDE2000 at a mean chroma C*ab: a' = (1 + G) a.
double GFactor(double meanChroma) {
  const double c7 = Seventh(meanChroma);
  return 0.5 * (1 - std::sqrt(c7 / (c7 + k25To7)));
}

// The share of the chroma and hue terms that the rotation term can never take away, over the
// square of the chroma weight S_C, at a mean chroma C': (1 - R_C sin 60 deg / 2) / S_C^2.
double ColorfulnessFactor(double meanChromaPrime) {
  const double cp7 = Seventh(meanChromaPrime);
  const double chromaWeight = 1 + 0.045 * meanChromaPrime;
  return (1 - 0.8660254037844387 * std::sqrt(cp7 / (cp7 + k25To7))) / (chromaWeight * chromaWeight);
}

// The square of a lower bound of DeltaE2000(target, paint), from the terms of the formula:
//   dE^2 = (dL/S_L)^2 + x^2 + y^2 + R_T x y,  x = dC'/S_C, y = dH'/S_H.
// The lightness term is exact. |R_T| <= R_C sin 60 deg, so x^2 + y^2 + R_T x y >= (1 - R_C
// sin 60 / 2) (x^2 + y^2); S_H <= S_C, so x^2 + y^2 >= (dC'^2 + dH'^2) / S_C^2; and dC'^2 +
// dH'^2 is the squared distance of the two (a', b) points, a' = (1 + G) a. The mean C' is at
// most (1 + G) times the mean C*ab, which bounds S_C and R_C from above.
// The factors that depend on the mean chroma come from a table of narrow chroma bands, each
// entry taken at the band's least favourable end: G falls as the chroma rises, and the
// colourfulness factor falls as C' rises, so the bound stays below the exact one.
class ChromaBands {
 public:
  ChromaBands() {
    for (std::size_t band = 0; band < kBands; ++band) {
      const double low = static_cast<double>(band) * kWidth;
      const double high = low + kWidth;
      const double scale = 1 + GFactor(high);
      bands_[band] = {scale * scale, ColorfulnessFactor((1 + GFactor(low)) * high)};
    }
    bands_[kBands] = {1, 0};  // beyond the table: the lightness term alone
  }

  // The squared colourfulness part of the bound for a mean chroma and the a and b differences.
  double colorfulness(double meanChroma, double da, double db) const {
    const Band& band = bands_[std::min(static_cast<std::size_t>(meanChroma / kWidth), kBands)];
    return band.factor * (band.aScale * da * da + db * db);
  }

 private:
  static constexpr std::size_t kBands = 1280;
  static constexpr double kWidth = 0.125;  // sRGB colours reach a chroma of about 135
  struct Band {
    double aScale;  // the smallest (1 + G)^2
    double factor;  // the smallest colourfulness factor
  };
  std::array<Band, kBands + 1> bands_;
};

double SquaredLowerBound(double lightnessTerm, const LabColor& target, double targetChroma,
                         const LabColor& paint, double paintChroma) {
  static const ChromaBands bands;
  return lightnessTerm * lightnessTerm + bands.colorfulness((targetChroma + paintChroma) / 2,
                                                            paint.a - target.a, paint.b - target.b);
}

// The largest value of the hue weighting function T of CIEDE2000 (about 1.5725, near a hue of
// 234 deg), rounded up.
constexpr double kLargestHueWeighting = 1.573;

// A closer lower bound, squared, worth its cost for the paints the first one leaves in: with the
// exact G, the exact C' of both colours give the exact chroma term x = dC'/S_C and the exact
// dH'^2 = |(a', b) difference|^2 - dC'^2; S_H is at most 1 + 0.015 C' T_max. With r = R_C sin 60
// deg >= |R_T|, x^2 + y^2 + R_T x y >= x^2 + y^2 - r x y, which for every y at least the lowest
// hue term y0 is at least x^2 + y0^2 - r x y0 where y0 >= r x / 2, else x^2 (1 - r^2 / 4). A
// small allowance covers the rounding of the difference of squares near grey.
double CloseSquaredBound(double lightnessTerm, const LabColor& target, double targetChroma,
                         const LabColor& paint, double paintChroma) {
  const double scale = 1 + GFactor((targetChroma + paintChroma) / 2);
  const double targetA = scale * target.a;
  const double paintA = scale * paint.a;
  const double targetChromaPrime = std::sqrt(targetA * targetA + target.b * target.b);
  const double paintChromaPrime = std::sqrt(paintA * paintA + paint.b * paint.b);
  const double meanChromaPrime = (targetChromaPrime + paintChromaPrime) / 2;
  const double chromaDifference = paintChromaPrime - targetChromaPrime;
  const double da = paintA - targetA;
  const double db = paint.b - target.b;
  const double squaredHueDifference =
      std::max(0.0, da * da + db * db - chromaDifference * chromaDifference);
  const double x = std::abs(chromaDifference) / (1 + 0.045 * meanChromaPrime);
  const double y0 =
      std::sqrt(squaredHueDifference) / (1 + 0.015 * kLargestHueWeighting * meanChromaPrime);
  const double cp7 = Seventh(meanChromaPrime);
  const double r = 1.7320508075688772 * std::sqrt(cp7 / (cp7 + k25To7));
  const double colorfulness =
      y0 >= r * x / 2 ? x * x + y0 * y0 - r * x * y0 : x * x * (1 - r * r / 4);
  return std::max(0.0, lightnessTerm * lightnessTerm + colorfulness - 1e-9);
}

// A paint looked at, waiting to be compared; close when its bound is the closer one.
struct Candidate {
  double squaredBound;
  int index;
  double lightnessTerm;
  bool close;
};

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

void PerceptualMatcher::nearestOfEach(std::span<const ColorValue> colors,
                                      std::span<int> paints) const {
  std::unordered_map<ColorValue, int> distinctOf;
  std::vector<ColorValue> distinct;
  std::vector<int> colorOf(colors.size());
  for (std::size_t k = 0; k < colors.size(); ++k) {
    const auto [entry, added] = distinctOf.emplace(colors[k], static_cast<int>(distinct.size()));
    if (added) distinct.push_back(colors[k]);
    colorOf[k] = entry->second;
  }
  std::vector<int> answers(distinct.size());
  constexpr std::size_t kColorsPerThread = 2048;
  ForEachShare(distinct.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
    std::vector<LabColor> labs(end - begin);
    SrgbToLab(std::span<const ColorValue>(distinct).subspan(begin, end - begin), labs);
    // Colours met one after the other are often alike, so each answer hints the next search.
    int hint = 0;
    for (std::size_t i = begin; i < end; ++i) {
      hint = nearest(labs[i - begin], {}, hint).index;
      answers[i] = hint;
    }
  });
  for (std::size_t k = 0; k < colors.size(); ++k) {
    paints[k] = answers[static_cast<std::size_t>(colorOf[k])];
  }
}

PerceptualMatcher::Match PerceptualMatcher::nearest(const LabColor& target,
                                                    const std::vector<bool>& skip, int hint,
                                                    int exclude) const {
  Match best;
  nearestFew(target, skip, std::span<Match>(&best, 1), hint, exclude);
  return best;
}

std::size_t PerceptualMatcher::nearestFew(const LabColor& target, const std::vector<bool>& skip,
                                          std::span<Match> found, int hint, int exclude) const {
  const auto usable = [&](int index) {
    return index != exclude && (skip.empty() || !skip[static_cast<std::size_t>(index)]);
  };
  // The paints found so far, nearest first and the later of equally near ones first.
  std::size_t count = 0;
  const auto keep = [&](int index, double distance) {
    const auto before = [](const Match& a, const Match& b) {
      return a.distance < b.distance || (a.distance == b.distance && a.index > b.index);
    };
    const Match match{index, distance};
    if (count == found.size() && !before(match, found[count - 1])) return;
    if (count < found.size()) ++count;
    std::size_t at = count - 1;
    for (; at > 0 && before(match, found[at - 1]); --at) found[at] = found[at - 1];
    found[at] = match;
  };
  if (found.empty()) return 0;
  if (hint > 0 && hint < static_cast<int>(labs_.size()) && usable(hint)) {
    keep(hint, DeltaE2000(target, labOf(hint)));
  }
  const double targetChroma = Chroma(target);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kSquaredMargin = kBoundMargin * kBoundMargin;
  // Whether a paint whose squared bound is squaredBound is surely farther than all it would
  // have to beat.
  const auto ruledOut = [&](double squaredBound) {
    if (count < found.size()) return false;
    const double farthest = found[count - 1].distance;
    return squaredBound * kSquaredMargin > farthest * farthest;
  };

  // A best-first search. The paints not yet looked at lie beyond two fronts that walk outwards
  // in lightness from the target's; the lightness term of a front's paint bounds every paint
  // beyond it. Paints looked at wait in a heap by their squared bounds. The lowest of the
  // fronts and the heap is taken next, until even it is ruled out; so paints are compared in
  // order of their bounds and only where the best so far cannot rule them out.
  std::vector<Candidate> waiting;
  const auto later = [](const Candidate& a, const Candidate& b) {
    return a.squaredBound > b.squaredBound;
  };
  const auto start = std::lower_bound(
      byLight_.begin(), byLight_.end(), target.L,
      [](const SortedPaint& paint, double lightness) { return paint.lab.L < lightness; });
  // Each front stands on its next usable paint, with that paint's lightness term.
  auto up = start;
  auto down = start;  // the front's paint is the one before
  const auto usableUp = [&] {
    while (up != byLight_.end() && !usable(up->index)) ++up;
    return up != byLight_.end() ? LightnessTerm(target, up->lab) : kInfinity;
  };
  const auto usableDown = [&] {
    while (down != byLight_.begin() && !usable((down - 1)->index)) --down;
    return down != byLight_.begin() ? LightnessTerm(target, (down - 1)->lab) : kInfinity;
  };
  double upTerm = usableUp();
  double downTerm = usableDown();
  const auto lookAt = [&](const SortedPaint& paint, double lightnessTerm) {
    if (paint.index == hint) return;
    const double bound =
        SquaredLowerBound(lightnessTerm, target, targetChroma, paint.lab, paint.chroma);
    if (ruledOut(bound)) return;
    waiting.push_back({bound, paint.index, lightnessTerm, false});
    std::push_heap(waiting.begin(), waiting.end(), later);
  };
  while (true) {
    const double front = std::min(upTerm, downTerm) * std::min(upTerm, downTerm);
    const double next = waiting.empty() ? kInfinity : waiting.front().squaredBound;
    if (ruledOut(std::min(front, next)) || std::min(front, next) == kInfinity) break;
    if (next <= front) {
      std::pop_heap(waiting.begin(), waiting.end(), later);
      Candidate candidate = waiting.back();
      waiting.pop_back();
      if (candidate.close) {
        keep(candidate.index, DeltaE2000(target, labOf(candidate.index)));
        continue;
      }
      // First a closer bound; the paint waits again by it unless it is ruled out now.
      const LabColor& lab = labOf(candidate.index);
      candidate.squaredBound = std::max(
          candidate.squaredBound,
          CloseSquaredBound(candidate.lightnessTerm, target, targetChroma, lab, Chroma(lab)));
      if (ruledOut(candidate.squaredBound)) continue;
      candidate.close = true;
      waiting.push_back(candidate);
      std::push_heap(waiting.begin(), waiting.end(), later);
    } else if (upTerm <= downTerm) {
      lookAt(*up++, upTerm);
      upTerm = usableUp();
    } else {
      lookAt(*--down, downTerm);
      downTerm = usableDown();
    }
  }
  return count;
}

}  // namespace tessaro
