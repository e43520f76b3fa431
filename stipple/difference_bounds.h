#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "stipple/color_difference.h"

// Lower bounds of the CIEDE2000 difference of DeltaE2000, cheap enough to rule paints out before
// the formula is computed. Each may exceed the exact difference only by rounding, far less than
// a billionth of it; the searches allow a billionth.
namespace tessaro::ciede2000 {

inline double Chroma(const LabColor& lab) { return std::sqrt(lab.a * lab.a + lab.b * lab.b); }

inline double Seventh(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// S_L of CIEDE2000 at the mean lightness Lm: 1 + 0.015 (Lm - 50)^2 / sqrt(20 + (Lm - 50)^2).
inline double LightnessWeight(double meanL) {
  const double offset = meanL - 50;
  return 1 + 0.015 * offset * offset / std::sqrt(20 + offset * offset);
}

// A lower bound of the lightness term of CIEDE2000, |dL| / S_L, without a square root or a
// division. For a fixed target the term grows with |dL| on either side (S_L rises by less than
// 0.0083 per unit of dL, and |dL| <= 100), so it also bounds every paint farther out in
// lightness. The bound is |dL| times the smallest 1 / S_L of a narrow band of mean lightness.
// S_L grows with the distance of the mean lightness from 50, so each band's entry is taken at
// its end farthest from 50. A mean lightness outside 0..100, which no sRGB colour has, gets the
// exact term.
class LightnessBands {
 public:
  LightnessBands() {
    for (std::size_t band = 0; band < kBands; ++band) {
      const double low = static_cast<double>(band) / kBandsPerUnit;
      const double high = static_cast<double>(band + 1) / kBandsPerUnit;
      const double farthest = std::abs(low - 50) > std::abs(high - 50) ? low : high;
      inverseWeights_[band] = 1 / LightnessWeight(farthest);
    }
  }

  double term(const LabColor& target, double paintL) const {
    const double meanL = (target.L + paintL) / 2;
    if (!(meanL >= 0 && meanL < 100)) return std::abs(paintL - target.L) / LightnessWeight(meanL);
    return std::abs(paintL - target.L) *
           inverseWeights_[static_cast<std::size_t>(meanL * kBandsPerUnit)];
  }

 private:
  static constexpr double kBandsPerUnit = 8;
  static constexpr std::size_t kBands = 800;
  std::array<double, kBands> inverseWeights_;
};

// The lightness term or a little less, and cheaper.
inline double LightnessLowerBound(const LabColor& target, double paintL) {
  static const LightnessBands bands;
  return bands.term(target, paintL);
}

constexpr double k25To7 = 6103515625.0;  // 25^7

// The G factor of CIEDE2000 at a mean chroma C*ab: a' = (1 + G) a.
inline double GFactor(double meanChroma) {
  const double c7 = Seventh(meanChroma);
  return 0.5 * (1 - std::sqrt(c7 / (c7 + k25To7)));
}

// The most the rotation term R_T = -sin(2 dTheta) R_C can be at a mean chroma C': R_C sin 60 deg.
inline double RotationBound(double meanChromaPrime) {
  const double cp7 = Seventh(meanChromaPrime);
  return 1.7320508075688772 * std::sqrt(cp7 / (cp7 + k25To7));
}

// The most R_T can be when both colours have b* >= 0. Their hue angles h' then lie in 0..180
// deg (a' has the sign of a*), so their mean hue lies at least 90 deg from 275 deg, where
// dTheta = 30 exp(-((h' - 275) / 25)^2) deg is below 0.00008 deg and R_T below 0.000006.
constexpr double kYellowSideRotationBound = 1e-5;

inline bool OnYellowSide(const LabColor& first, const LabColor& second) {
  return first.b >= 0 && second.b >= 0;
}

// The share of the chroma and hue terms that the rotation term can never take away, over the
// square of the chroma weight S_C, at a mean chroma C': (1 - r / 2) / S_C^2 where r bounds R_T.
inline double ColorfulnessFactor(double meanChromaPrime, double rotationBound) {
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

inline const ChromaBands& Bands() {
  static const ChromaBands bands;
  return bands;
}

inline double SquaredLowerBound(double lightnessTerm, const LabColor& target, double targetChroma,
                                const LabColor& paint, double paintChroma) {
  return lightnessTerm * lightnessTerm +
         Bands().colorfulness((targetChroma + paintChroma) / 2, paint.a - target.a,
                              paint.b - target.b, OnYellowSide(target, paint));
}

// How far x lies outside the range low..high; 0 inside it.
inline double Gap(double x, double low, double high) { return std::max({low - x, x - high, 0.0}); }

// The square of a lower bound of DeltaE2000(target, paint) for every paint whose L*, a* and b*
// lie in the box low..high and whose chroma is at most highestChroma. The lightness term grows
// with |dL| on either side, so its bound at the box's nearest lightness bounds it; the a and b
// differences are at least the box's gaps; the chroma factors only fall as the mean chroma
// rises, and the mean chroma is at most the one with the box's highest chroma.
inline double SquaredBoxBound(const LabColor& target, double targetChroma, const LabColor& low,
                              const LabColor& high, double highestChroma) {
  const double lightnessTerm = LightnessLowerBound(target, std::clamp(target.L, low.L, high.L));
  return lightnessTerm * lightnessTerm +
         Bands().colorfulnessUpTo((targetChroma + highestChroma) / 2, Gap(target.a, low.a, high.a),
                                  Gap(target.b, low.b, high.b), OnYellowSide(target, low));
}

// How far the range low..high lies from the range otherLow..otherHigh; 0 where they overlap.
inline double Gap(double low, double high, double otherLow, double otherHigh) {
  return std::max({otherLow - high, low - otherHigh, 0.0});
}

// The square of a lower bound of DeltaE2000(first, second) for every first colour in the box
// firstLow..firstHigh of chroma at most firstHighestChroma and every second colour in the box
// secondLow..secondHigh of chroma at most secondHighestChroma. |dL| is at least the gap between
// the lightness ranges, and S_L at most its value at the end of the range of the mean lightness
// farthest from 50; the a and b differences are at least the gaps between the boxes, and the mean
// chroma is at most the mean of the highest chromas.
inline double SquaredBoxesBound(const LabColor& firstLow, const LabColor& firstHigh,
                                double firstHighestChroma, const LabColor& secondLow,
                                const LabColor& secondHigh, double secondHighestChroma) {
  const double lowestMeanL = (firstLow.L + secondLow.L) / 2;
  const double highestMeanL = (firstHigh.L + secondHigh.L) / 2;
  const double heaviestMeanL =
      std::abs(lowestMeanL - 50) > std::abs(highestMeanL - 50) ? lowestMeanL : highestMeanL;
  const double lightnessTerm =
      Gap(firstLow.L, firstHigh.L, secondLow.L, secondHigh.L) / LightnessWeight(heaviestMeanL);
  return lightnessTerm * lightnessTerm +
         Bands().colorfulnessUpTo((firstHighestChroma + secondHighestChroma) / 2,
                                  Gap(firstLow.a, firstHigh.a, secondLow.a, secondHigh.a),
                                  Gap(firstLow.b, firstHigh.b, secondLow.b, secondHigh.b),
                                  firstLow.b >= 0 && secondLow.b >= 0);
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
inline double CloseSquaredBound(double lightnessTerm, const LabColor& target, double targetChroma,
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

}  // namespace tessaro::ciede2000
