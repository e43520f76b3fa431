#pragma once

#include <array>
#include <span>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"

namespace tessaro {

// The visible spectrum in 36 bands of 10 nm, from 380 nm to 730 nm.
inline constexpr int kSpectralBands = 36;
inline constexpr int kFirstWavelength = 380;
inline constexpr int kWavelengthStep = 10;
using Spectrum = std::array<double, kSpectralBands>;

// The CIE 1931 2° standard observer's colour matching functions and the relative spectral power
// of illuminant D65 (100 at 560 nm), one value a band.
extern const Spectrum kXBar;
extern const Spectrum kYBar;
extern const Spectrum kZBar;
extern const Spectrum kD65;

struct XyzColor {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

// The tristimulus values of a surface of that reflectance lit by D65; the perfect white reflector
// has Y = 1.
XyzColor XyzOfReflectance(const Spectrum& reflectance);

// The sRGB colour of a surface of that reflectance lit by D65, each component clamped to 0..255
// and rounded. The perfect white reflector is exactly (255, 255, 255).
RgbComponents SrgbOfReflectance(const Spectrum& reflectance);

// The reflectance curve of a paint known only by its sRGB colour: the smoothest curve between 0
// and 1 (least slope squared of its hyperbolic-tangent transform) that shows exactly that colour
// under D65. White is reflectance 1 and black 0 in every band.
Spectrum ReflectanceOfSrgb(RgbComponents color);

// A paint of a mix and how many parts of it go in.
struct Portion {
  int paint = 0;  // the paint's slot in the palette the model was built from
  int parts = 1;

  bool operator==(const Portion&) const = default;
};

// Predicts the colour of paints mixed in whole parts by single-constant Kubelka–Munk theory: the
// mix's absorption to scattering ratio K/S in every band is the parts-weighted mean of its
// paints', from which the reflectance and then the colour under D65 follow. Each paint's K/S
// curve is worked out once, when the model is built. The predictions are estimates: a paint's
// sRGB value says nothing of its real pigments.
class MixingModel {
 public:
  explicit MixingModel(const Palette& paints);

  // The predicted sRGB colour of the mix of the portions (at least one, each of one part or
  // more). A single paint gives its own colour.
  RgbComponents predict(std::span<const Portion> portions) const;

 private:
  std::vector<RgbComponents> colors_;  // by slot
  std::vector<Spectrum> absorption_;   // K/S by slot
};

// The predicted colour of the sRGB colours mixed in those parts (as many parts as colours).
RgbComponents PredictMix(std::span<const RgbComponents> colors, std::span<const int> parts);

}  // namespace tessaro
