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

// The most the rotation term R_T = -sin(2 dTheta) R_C can be at a mean chroma C': R_C sin 60 deg.
double RotationBound(double meanChromaPrime) {
  const double cp7 = Seventh(meanChromaPrime);
  return 1.7320508075688772 * std::sqrt(cp7 / (cp7 + k25To7));
}

// The most R_T can be when both colours have b* >= 0. Their hue angles h' then lie in 0..180
// deg (a' has the sign of a*), so their mean hue lies at least 90 deg from 275 deg, where
// dTheta = 30 exp(-((h' - 275) / 25)^2) deg is below 0.00008 deg and R_T below 0.000006.
constexpr double kYellowSideRotationBound = 1e-5;

bool OnYellowSide(const LabColor& first, const LabColor& second) {
  return first.b >= 0 && second.b >= 0;
}

// The share of the chroma and hue terms that the rotation term can never take away, over the
// square of the chroma weight S_C, at a mean chroma C': (1 - r / 2) / S_C^2 where r bounds R_T.
double ColorfulnessFactor(double meanChromaPrime, double rotationBound) {
  const double chromaWeight = 1 + 0.045 * meanChromaPrime;
  return (1 - rotationBound / 2) / (chromaWeight * chromaWeight);
}

// The square of a lower bound of DeltaE2000(target, paint), from the terms of the formula:
//   dE^2 = (dL/S_L)^2 + x^2 + y^2 + R_T x y,  x = dC'/S_C, y = dH'/S_H.
// The lightness term is exact. With r >= |R_T| (R_C sin 60 deg, or far less when both colours
// have b* >= 0), x^2 + y^2 + R_T x y >= (1 - r / 2) (x^2 + y^2); S_H <= S_C, so x^2 + y^2 >= (dC'^2
// + dH'^2) / S_C^2; and dC'^2 + dH'^2 is the squared distance of the two (a', b) points, a' = (1 +
// G) a. The mean C' is at most (1 + G) times the mean C*ab, which bounds S_C and R_C from above.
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
      const double highestChromaPrime = (1 + GFactor(low)) * high;
      bands_[band] = {scale * scale,
                      {ColorfulnessFactor(highestChromaPrime, RotationBound(highestChromaPrime)),
                       ColorfulnessFactor(highestChromaPrime, kYellowSideRotationBound)}};
    }
    bands_[kBands] = {1, {0, 0}};  // beyond the table: the lightness term alone
    lowestUpTo_[0] = bands_[0];
    for (std::size_t band = 1; band <= kBands; ++band) {
      const Band& below = lowestUpTo_[band - 1];
      lowestUpTo_[band] = {std::min(below.aScale, bands_[band].aScale),
                           {std::min(below.factor[0], bands_[band].factor[0]),
                            std::min(below.factor[1], bands_[band].factor[1])}};
    }
  }

  // The squared colourfulness part of the bound for a mean chroma and the a and b differences;
  // yellowSide when both colours have b* >= 0.
  double colorfulness(double meanChroma, double da, double db, bool yellowSide) const {
    const Band& band = bands_[std::min(static_cast<std::size_t>(meanChroma / kWidth), kBands)];
    return band.factor[yellowSide ? 1 : 0] * (band.aScale * da * da + db * db);
  }

  // The same for every mean chroma up to highestMeanChroma: the smallest factors of those bands.
  double colorfulnessUpTo(double highestMeanChroma, double da, double db, bool yellowSide) const {
    const Band& band =
        lowestUpTo_[std::min(static_cast<std::size_t>(highestMeanChroma / kWidth), kBands)];
    return band.factor[yellowSide ? 1 : 0] * (band.aScale * da * da + db * db);
  }

 private:
  static constexpr std::size_t kBands = 1280;
  static constexpr double kWidth = 0.125;  // sRGB colours reach a chroma of about 135
  struct Band {
    double aScale;                 // the smallest (1 + G)^2
    std::array<double, 2> factor;  // the smallest colourfulness factor, any or yellow side
  };
  std::array<Band, kBands + 1> bands_;
  std::array<Band, kBands + 1> lowestUpTo_;  // the smallest of bands 0 to each
};

const ChromaBands& Bands() {
  static const ChromaBands bands;
  return bands;
}

double SquaredLowerBound(double lightnessTerm, const LabColor& target, double targetChroma,
                         const LabColor& paint, double paintChroma) {
  return lightnessTerm * lightnessTerm +
         Bands().colorfulness((targetChroma + paintChroma) / 2, paint.a - target.a,
                              paint.b - target.b, OnYellowSide(target, paint));
}

// How far x lies outside the range low..high; 0 inside it.
double Gap(double x, double low, double high) { return std::max({low - x, x - high, 0.0}); }

// The square of a lower bound of DeltaE2000(target, paint) for every paint whose L*, a* and b*
// lie in the box low..high and whose chroma is at most highestChroma. The lightness term grows
// with |dL| on either side, so the box's nearest lightness bounds it; the a and b differences
// are at least the box's gaps; the chroma factors only fall as the mean chroma rises, and the
// mean chroma is at most the one with the box's highest chroma.
double SquaredBoxBound(const LabColor& target, double targetChroma, const LabColor& low,
                       const LabColor& high, double highestChroma) {
  const double lightnessTerm =
      LightnessTerm(target, LabColor{std::clamp(target.L, low.L, high.L), 0, 0});
  return lightnessTerm * lightnessTerm +
         Bands().colorfulnessUpTo((targetChroma + highestChroma) / 2, Gap(target.a, low.a, high.a),
                                  Gap(target.b, low.b, high.b), OnYellowSide(target, low));
}

// The largest value of the hue weighting function T of CIEDE2000 (about 1.5725, near a hue of
// 234 deg), rounded up.
constexpr double kLargestHueWeighting = 1.573;

// A closer lower bound, squared, worth its cost for the paints the first one leaves in: with the
// exact G, the exact C' of both colours give the exact chroma term x = dC'/S_C and the exact
// dH'^2 = |(a', b) difference|^2 - dC'^2; S_H is at most 1 + 0.015 C' T_max. With r >= |R_T|
// (R_C sin 60 deg, or far less when both colours have b* >= 0), x^2 + y^2 + R_T x y >= x^2 + y^2 -
// r x y, which for every y at least the lowest hue term y0 is at least x^2 + y0^2 - r x y0 where y0
// >= r x / 2, else x^2 (1 - r^2 / 4). A small allowance covers the rounding of the difference of
// squares near grey.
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
  const double r =
      OnYellowSide(target, paint) ? kYellowSideRotationBound : RotationBound(meanChromaPrime);
  const double colorfulness =
      y0 >= r * x / 2 ? x * x + y0 * y0 - r * x * y0 : x * x * (1 - r * r / 4);
  return std::max(0.0, lightnessTerm * lightnessTerm + colorfulness - 1e-9);
}

// Boxes of at most this many paints are not split.
constexpr int kPaintsPerLeaf = 6;

}  // namespace

PerceptualMatcher::PerceptualMatcher(const Palette& palette) {
  std::vector<ColorValue> colors;
  for (int i = 1; i <= palette.count(); ++i) colors.push_back(palette[i].color());
  labs_.resize(colors.size() + 1);
  SrgbToLab(colors, std::span<LabColor>(labs_).subspan(1));
  plant({});
}

PerceptualMatcher PerceptualMatcher::without(const std::vector<bool>& leftOut) const {
  PerceptualMatcher fewer;
  fewer.labs_ = labs_;
  fewer.plant(leftOut);
  return fewer;
}

void PerceptualMatcher::plant(const std::vector<bool>& leftOut) {
  for (std::size_t i = 1; i < labs_.size(); ++i) {
    if (!leftOut.empty() && leftOut[i]) continue;
    paints_.push_back({labs_[i], Chroma(labs_[i]), static_cast<int>(i)});
  }
  if (paints_.empty()) return;
  boxes_.push_back({{}, {}, 0, 0, static_cast<int>(paints_.size()), 0});
  split(0);
}

// Makes the box around its paints and splits it, and its halves, while they hold many paints.
void PerceptualMatcher::split(int box) {
  const auto first = paints_.begin() + boxes_[static_cast<std::size_t>(box)].begin;
  const auto last = paints_.begin() + boxes_[static_cast<std::size_t>(box)].end;
  LabColor low = first->lab;
  LabColor high = first->lab;
  double highestChroma = 0;
  for (auto paint = first; paint != last; ++paint) {
    low = {std::min(low.L, paint->lab.L), std::min(low.a, paint->lab.a),
           std::min(low.b, paint->lab.b)};
    high = {std::max(high.L, paint->lab.L), std::max(high.a, paint->lab.a),
            std::max(high.b, paint->lab.b)};
    highestChroma = std::max(highestChroma, paint->chroma);
  }
  Box& made = boxes_[static_cast<std::size_t>(box)];
  made.low = low;
  made.high = high;
  made.highestChroma = highestChroma;
  if (last - first <= kPaintsPerLeaf) return;
  // The widest side, and the paints ordered along it up to the median.
  const std::array<double, 3> sides = {high.L - low.L, high.a - low.a, high.b - low.b};
  const std::size_t axis =
      static_cast<std::size_t>(std::max_element(sides.begin(), sides.end()) - sides.begin());
  const auto along = [axis](const TreePaint& paint) {
    return axis == 0 ? paint.lab.L : axis == 1 ? paint.lab.a : paint.lab.b;
  };
  const auto middle = first + (last - first) / 2;
  std::nth_element(first, middle, last, [&](const TreePaint& x, const TreePaint& y) {
    return along(x) < along(y) || (along(x) == along(y) && x.index < y.index);
  });
  const int begin = made.begin;
  const int end = made.end;
  const int halfway = static_cast<int>(middle - paints_.begin());
  const int firstChild = static_cast<int>(boxes_.size());
  made.firstChild = firstChild;
  boxes_.push_back({{}, {}, 0, begin, halfway, 0});
  boxes_.push_back({{}, {}, 0, halfway, end, 0});
  split(firstChild);
  split(firstChild + 1);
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
  return search(target, skip, found, {hint, std::numeric_limits<double>::quiet_NaN()}, exclude);
}

std::size_t PerceptualMatcher::nearestFewWith(const Match& known, const LabColor& target,
                                              const std::vector<bool>& skip,
                                              std::span<Match> found) const {
  return search(target, skip, found, known, 0);
}

std::size_t PerceptualMatcher::search(const LabColor& target, const std::vector<bool>& skip,
                                      std::span<Match> found, Match hint, int exclude) const {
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
  if (hint.index > 0 && hint.index < static_cast<int>(labs_.size()) && usable(hint.index)) {
    keep(hint.index,
         std::isnan(hint.distance) ? DeltaE2000(target, labOf(hint.index)) : hint.distance);
  }
  const double targetChroma = Chroma(target);
  constexpr double kSquaredMargin = kBoundMargin * kBoundMargin;
  // Whether a paint whose squared bound is squaredBound is surely farther than all it would
  // have to beat.
  const auto ruledOut = [&](double squaredBound) {
    if (count < found.size()) return false;
    const double farthest = found[count - 1].distance;
    return squaredBound * kSquaredMargin > farthest * farthest;
  };

  // A depth-first search of the tree, the nearer half of a box first: a box is entered only
  // while its bound leaves room, and a paint is kept for comparing only while both of its
  // bounds do. Kept paints are compared nearest bound first, each before any box of a higher
  // bound is entered, so that the best found so far rules out as much as it can early.
  if (boxes_.empty()) return count;
  struct Entry {
    double squaredBound;
    int item;  // a box, or a paint's place in the tree's order
  };
  // The paints kept, highest bound first; one list a thread, kept from search to search.
  thread_local std::vector<Entry> kept;
  kept.clear();
  const auto compareUpTo = [&](double squaredBound) {
    while (!kept.empty() && kept.back().squaredBound <= squaredBound) {
      const Entry next = kept.back();
      kept.pop_back();
      if (ruledOut(next.squaredBound)) {
        kept.clear();  // the others are higher
        return;
      }
      const TreePaint& paint = paints_[static_cast<std::size_t>(next.item)];
      keep(paint.index, DeltaE2000(target, paint.lab));
    }
  };
  const auto boxBound = [&](int box) {
    const Box& b = boxes_[static_cast<std::size_t>(box)];
    return SquaredBoxBound(target, targetChroma, b.low, b.high, b.highestChroma);
  };
  std::array<Entry, 64> stack;
  std::size_t depth = 0;
  stack[depth++] = {boxBound(0), 0};
  while (depth > 0) {
    const Entry next = stack[--depth];
    compareUpTo(next.squaredBound);
    if (ruledOut(next.squaredBound)) continue;
    const Box& box = boxes_[static_cast<std::size_t>(next.item)];
    if (box.firstChild != 0) {
      const Entry first{boxBound(box.firstChild), box.firstChild};
      const Entry second{boxBound(box.firstChild + 1), box.firstChild + 1};
      // The farther half waits below the nearer one.
      const bool firstNearer = first.squaredBound <= second.squaredBound;
      stack[depth++] = firstNearer ? second : first;
      stack[depth++] = firstNearer ? first : second;
      continue;
    }
    for (int place = box.begin; place < box.end; ++place) {
      const TreePaint& paint = paints_[static_cast<std::size_t>(place)];
      if (paint.index == hint.index || !usable(paint.index)) continue;
      const double lightnessTerm = LightnessTerm(target, paint.lab);
      const double bound =
          SquaredLowerBound(lightnessTerm, target, targetChroma, paint.lab, paint.chroma);
      if (ruledOut(bound)) continue;
      const Entry candidate{std::max(bound, CloseSquaredBound(lightnessTerm, target, targetChroma,
                                                              paint.lab, paint.chroma)),
                            place};
      if (ruledOut(candidate.squaredBound)) continue;
      const auto at = std::upper_bound(
          kept.begin(), kept.end(), candidate,
          [](const Entry& a, const Entry& b) { return a.squaredBound > b.squaredBound; });
      kept.insert(at, candidate);
    }
  }
  compareUpTo(std::numeric_limits<double>::infinity());
  return count;
}

}  // namespace tessaro
