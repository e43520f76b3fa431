#pragma once

#include <cstdint>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"
#include "program/program_data.h"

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
// nothing excluded, in a fraction of the time. The colour cube is split into cells of 16 levels
// a side; for each cell a target falls in, the matcher keeps the paints that can be nearest to
// some colour of the cell (built on first use): those no farther from the cell than the paint
// whose farthest colour of the cell is nearest. Only those are compared. Not for use from
// several threads at once.
class PaintMatcher {
 public:
  explicit PaintMatcher(const Palette& palette);

  // The position of the nearest paint; 0 for an empty palette.
  int nearest(RgbComponents color) const;

 private:
  const std::vector<int>& candidatesOf(int cell) const;

  // The paints' components, one array each, by palette position from slot 0 for position 1.
  std::vector<int> red_, green_, blue_;
  mutable std::vector<int> gaps_;                     // scratch of candidatesOf
  mutable std::vector<std::vector<int>> candidates_;  // per cell, positions in ascending order
  mutable std::vector<bool> known_;
};

}  // namespace tessaro
