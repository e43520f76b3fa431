#pragma once

#include <vector>

#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// Removes the least-used paint of PaintColors, one at a time, moving its stipples to the
// remaining paint nearest to its colour, until at most max paints remain; after each removal
// the caption is "Number of Paints Reduced to <n> Colors". Nothing happens when the palette is
// small enough already.
void ReduceColors(ProgramData& data, int max, Progress& progress);

// The steps of the reduction. The grid is counted once and re-pointed once at the end, which
// gives the same grid, palette and counts as recounting and re-pointing the whole grid after
// every removal: removals only ever merge one paint's stipples into another's.
class PaintReduction {
 public:
  explicit PaintReduction(ProgramData& data);

  // Fills ColorCounts (slots 0..PaintColorCount) with the number of stipples of each paint, row
  // by row; counting stops at the first stipple without a paint.
  void CountColors();
  // The position of the least-used paint by ColorCounts, the lowest of equally used ones; 0
  // only for an empty palette.
  int GetLowCount() const;
  // Removes palette position index: its stipples go to the paint nearest to the removed
  // paint's colour (ColorMatch with index excluded), the later positions move down by one, and
  // ColorCounts follows.
  void RemoveColor(int index);
  // Gives every stipple of the grid its paint's position after the removals so far.
  void repointGrid();

 private:
  ProgramData& data_;
  int startCount_;
  // positions_[p]: where the stipples that held paint p at the start are now.
  std::vector<int> positions_;
};

}  // namespace tessaro
