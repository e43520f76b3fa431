#pragma once

#include <span>

#include "program/color.h"

namespace tessaro {

// A colour in CIELAB relative to the D50 white of ICC colour management, L* from 0 to 100.
struct LabColor {
  double L = 0;
  double a = 0;
  double b = 0;
};

// The CIELAB coordinates of an sRGB colour (IEC 61966-2-1), converted by Little CMS from the
// sRGB profile to its D50 Lab profile (relative colorimetric, so sRGB white is L* 100). A colour
// value of -1 (outside a canvas) converts as white, as GetRgb splits it.
LabColor SrgbToLab(RgbComponents color);
LabColor SrgbToLab(ColorValue color);

// Converts many colour values at once, each as SrgbToLab would; lab.size() must equal
// colors.size(). Much faster per colour than single calls on large rasters.
void SrgbToLab(std::span<const ColorValue> colors, std::span<LabColor> lab);

// The CIEDE2000 colour difference of two CIELAB colours with the parametric factors
// kL = kC = kH = 1, the same double as Little CMS's cmsCIE2000DeltaE gives.
double DeltaE2000(const LabColor& first, const LabColor& second);

}  // namespace tessaro
