#include "stipple/color_difference.h"

#include <lcms2.h>

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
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

double DeltaE2000(const LabColor& first, const LabColor& second) {
  const cmsCIELab one{first.L, first.a, first.b};
  const cmsCIELab two{second.L, second.a, second.b};
  return cmsCIE2000DeltaE(&one, &two, 1.0, 1.0, 1.0);
}

}  // namespace tessaro
