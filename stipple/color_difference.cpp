#include "stipple/color_difference.h"

#include <lcms2.h>

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace tessaro {
namespace {

static_assert(sizeof(ColorValue) == 4 && std::endian::native == std::endian::little,
              "a colour value 0x00BBGGRR is read as the bytes red, green, blue, padding");

// The one sRGB to CIELAB (D50) transform of the program, made on first use. Without the
// transform's one-colour cache it may be used from several threads at once.
cmsHTRANSFORM SrgbToLabTransform() {
  static const cmsHTRANSFORM transform = [] {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM made =
        cmsCreateTransform(srgb, TYPE_RGBA_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                           cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (made == nullptr)
      throw std::runtime_error("Little CMS cannot make the sRGB to Lab transform");
    return made;
  }();
  return transform;
}

LabColor FromCms(const cmsCIELab& lab) { return {lab.L, lab.a, lab.b}; }

}  // namespace

LabColor SrgbToLab(ColorValue color) {
  LabColor lab;
  SrgbToLab(std::span<const ColorValue>(&color, 1), std::span<LabColor>(&lab, 1));
  return lab;
}

LabColor SrgbToLab(RgbComponents color) {
  return SrgbToLab(RGB(color.red, color.green, color.blue));
}

void SrgbToLab(std::span<const ColorValue> colors, std::span<LabColor> lab) {
  assert(colors.size() == lab.size());
  static_assert(sizeof(LabColor) == sizeof(cmsCIELab));
  // Little CMS reads the four bytes of each value as red, green, blue and an ignored extra byte.
  constexpr std::size_t kChunk = 4096;
  for (std::size_t start = 0; start < colors.size(); start += kChunk) {
    const std::size_t count = std::min(kChunk, colors.size() - start);
    std::array<cmsCIELab, kChunk> converted;
    cmsDoTransform(SrgbToLabTransform(), colors.data() + start, converted.data(),
                   static_cast<cmsUInt32Number>(count));
    for (std::size_t i = 0; i < count; ++i) lab[start + i] = FromCms(converted[i]);
  }
}

namespace {

double Squared(double x) { return x * x; }

double Radians(double degrees) { return (degrees * std::numbers::pi) / 180.; }

// The hue angle of (a, b) in degrees, 0 to 360; 0 at the origin.
double HueDegrees(double b, double a) {
  double hue = a == 0 && b == 0 ? 0 : std::atan2(b, a);
  hue *= 180. / std::numbers::pi;
  while (hue > 360.) hue -= 360.;
  while (hue < 0) hue += 360.;
  return hue;
}

// The seventh power of 25, at which the chroma weighting of CIEDE2000 is one half.
constexpr double k25To7 = 6103515625.0;

}  // namespace

// Each step is the operation of Little CMS's cmsCIE2000DeltaE, in the same order, so that every
// result is the same double; the seventh powers of the two mean chromas are taken once each
// instead of twice, which makes the difference about a fifth cheaper.
double DeltaE2000(const LabColor& first, const LabColor& second) {
  const double chroma = std::sqrt(Squared(first.a) + Squared(first.b));
  const double secondChroma = std::sqrt(Squared(second.a) + Squared(second.b));
  const double meanChroma7 = std::pow((chroma + secondChroma) / 2, 7.0);
  const double g = 0.5 * (1 - std::sqrt(meanChroma7 / (meanChroma7 + k25To7)));

  const double aPrime = (1 + g) * first.a;
  const double chromaPrime = std::sqrt(Squared(aPrime) + Squared(first.b));
  const double huePrime = HueDegrees(first.b, aPrime);
  const double secondAPrime = (1 + g) * second.a;
  const double secondChromaPrime = std::sqrt(Squared(secondAPrime) + Squared(second.b));
  const double secondHuePrime = HueDegrees(second.b, secondAPrime);

  const double meanChromaPrime = (chromaPrime + secondChromaPrime) / 2;
  const double hueSum = secondHuePrime + huePrime;
  const double hueDifference = secondHuePrime - huePrime;
  const double meanHue = std::abs(hueDifference) <= 180.000001 ? hueSum / 2
                         : hueSum < 360                        ? (hueSum + 360) / 2
                                                               : (hueSum - 360) / 2;
  const double hueAngle = hueDifference <= -180.000001 ? hueDifference + 360
                          : hueDifference > 180        ? hueDifference - 360
                                                       : hueDifference;
  const double dL = second.L - first.L;
  const double dC = secondChromaPrime - chromaPrime;
  const double dH =
      2 * std::sqrt(secondChromaPrime * chromaPrime) * std::sin(Radians(hueAngle) / 2);

  const double t =
      1 - 0.17 * std::cos(Radians(meanHue - 30)) + 0.24 * std::cos(Radians(2 * meanHue)) +
      0.32 * std::cos(Radians(3 * meanHue + 6)) - 0.2 * std::cos(Radians(4 * meanHue - 63));
  const double meanLightness = (second.L + first.L) / 2 - 50;
  const double sl = 1 + (0.015 * Squared(meanLightness)) / std::sqrt(20 + Squared(meanLightness));
  const double sc = 1 + 0.045 * (chromaPrime + secondChromaPrime) / 2;
  const double sh = 1 + 0.015 * ((secondChromaPrime + chromaPrime) / 2) * t;

  const double rotation = 30 * std::exp(-Squared((meanHue - 275) / 25));
  const double meanChromaPrime7 = std::pow(meanChromaPrime, 7.0);
  const double rc = 2 * std::sqrt(meanChromaPrime7 / (meanChromaPrime7 + k25To7));
  const double rt = -std::sin(2 * Radians(rotation)) * rc;

  // The parametric factors kL, kC and kH are 1.
  return std::sqrt(Squared(dL / sl) + Squared(dC / sc) + Squared(dH / sh) +
                   rt * (dC / sc) * (dH / sh));
}

}  // namespace tessaro
