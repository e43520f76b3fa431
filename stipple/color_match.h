#pragma once

#include <cstdint>
#include <vector>

#include "app/color.h"
#include "app/program_data.h"
#include "paints/paint_record.h"

namespace tessaro {

// The photo colour of the stipple whose block starts at pixel (x, y) of the work canvas: with
// sampling the block's centre pixel (x + HalfStippleSize, y + HalfStippleSize); with averaging
// the mean of the block's pixels that lie inside WorkWidth x WorkHeight, each component rounded
// to the nearest integer with halves to even.
RgbComponents SampleStippleColor(const ProgramData& data, SampleMethod method, int x, int y);

// The nearest paint of the palette to color, skipping position exclude (0 skips none), by
// Euclidean distance in RGB; among equally near paints the one at the highest position. When a
// paint is chosen, index becomes its position and color its colour; otherwise (an empty palette,
// or only the excluded paint) both are left as they were.
void ColorMatch(const Palette& palette, RgbComponents& color, int& index, int exclude = 0);

// Answers many nearest-paint questions about one palette, choosing exactly as ColorMatch with
// nothing excluded, in a fraction of the time: the paints are sorted by the sum of their
// components, and a paint whose sum differs from the target's by d lies at least d / sqrt(3)
// away, so the search stops once that bound exceeds the best distance found.
class PaintMatcher {
 public:
  explicit PaintMatcher(const Palette& palette);

  // The position of the nearest paint; 0 for an empty palette.
  int nearest(RgbComponents color) const;

 private:
  struct Entry {
    int sum;
    int red, green, blue;
    int index;
  };
  std::vector<Entry> entries_;  // by sum, then by position
};

}  // namespace tessaro
