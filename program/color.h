#pragma once

#include <cstdint>

namespace tessaro {

// A colour value laid out as 0x00BBGGRR. Canvas reads outside the raster give -1.
using ColorValue = std::int32_t;

constexpr ColorValue RGB(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

constexpr ColorValue kBlack = RGB(0, 0, 0);
constexpr ColorValue kWhite = RGB(255, 255, 255);
constexpr ColorValue kOutsideCanvas = -1;

struct RgbComponents {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// Splits a colour value into its components; -1 (outside a canvas) splits into white.
constexpr RgbComponents GetRgb(ColorValue color) {
  const auto bits = static_cast<std::uint32_t>(color);
  return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
          static_cast<int>((bits >> 16) & 0xFF)};
}

}  // namespace tessaro
