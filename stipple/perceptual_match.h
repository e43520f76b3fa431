#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"
#include "stipple/color_difference.h"

namespace tessaro {

// The nearest paint of one palette to a colour by CIEDE2000 in CIELAB, found exactly as a scan
// of every paint with DeltaE2000 would find it (among equally near paints the one at the highest
// position), but comparing only the few paints a cheap lower bound cannot rule out. The paints'
// Lab colours are computed once and sorted by lightness; a search walks outwards from the
// target's lightness and stops on each side where the lightness difference alone exceeds the
// best difference found. Not for use from several threads at once (its colour cache).
class PerceptualMatcher {
 public:
  struct Match {
    int index = 0;  // palette position; 0 when no paint could be chosen
    double distance = std::numeric_limits<double>::infinity();
  };

  explicit PerceptualMatcher(const Palette& palette);

  // The position of the nearest paint to an sRGB colour; 0 for an empty palette. Remembers the
  // answers, so repeated colours cost a look-up. hint, a position likely to be near (such as
  // the neighbouring stipple's paint), only speeds the search up; 0 for none.
  int nearest(ColorValue color, int hint = 0);

  // The nearest paint to a Lab colour among the positions for which skip[position] is false
  // (skip may be empty: no position is skipped); hint as above.
  Match nearest(const LabColor& target, const std::vector<bool>& skip = {}, int hint = 0) const;

  // The Lab colour of palette position index (1..count).
  const LabColor& labOf(int index) const { return labs_[static_cast<std::size_t>(index)]; }

 private:
  struct SortedPaint {
    LabColor lab;
    double chroma;  // C*ab, for the bound
    int index;
  };
  std::vector<LabColor> labs_;        // by palette position, slot 0 unused
  std::vector<SortedPaint> byLight_;  // ascending L*
  std::unordered_map<ColorValue, int> answers_;
};

}  // namespace tessaro
