#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "program/grid.h"
#include "program/paint_record.h"
#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// The choices of the "Merge Areas Smaller Than" setting, in stipples; 0 is off.
inline constexpr int kMinimumAreaChoices[] = {0, 2, 3, 4, 6, 8};
// The largest minimum area the merge accepts.
inline constexpr int kLargestMinimumArea = 64;

// Gives every group of stipples of one paint that touch along an edge (4-connected) and number
// fewer than minimumArea the paint of a touching group, until no group is that small, so that
// the picture has no areas too small to paint. Stipples of paint 0 belong to no group and stay.
//
// Groups are merged smallest first; groups of one size in the order they came to have it: the
// groups of the grid by their first stipple in row-major order, then the groups that grew to
// that size, in the order of the merges that made them. A group takes the paint of the touching
// group nearest in colour (squared RGB distance); of two equally near, the larger group's, then
// the lower paint index. It then joins every touching group of that paint, so the grown group
// may be small still and is merged again later. A group that touches no other keeps its paint.
//
// Linear in stipples: one union-find labelling, then a queue of small groups per size; each
// merge removes at least one group and looks only at the members of a group still smaller than
// minimumArea. Returns the number of stipples that changed paint.
std::int32_t MergeSmallAreas(Grid<StippleCell>& grid, int columns, int rows, const Palette& paints,
                             int minimumArea);

// The groups of stipples the merge works on (4-connected, of one paint; paint 0 in none), and how
// many of them are a single stipple. The grid is only read.
struct StippleAreaCount {
  int areas = 0;
  int singleStipples = 0;
};
StippleAreaCount CountStippleAreas(Grid<StippleCell>& grid, int columns, int rows,
                                   const Palette& paints);

// When more than this share (in per cent) of the areas are single stipples, the pattern is mostly
// specks, each printed a few millimetres wide, and the merge of the areas smaller than
// kAdvisedMinimumArea is suggested.
inline constexpr int kSpeckShareAllowed = 20;
inline constexpr int kAdvisedMinimumArea = 3;
struct MergeAdvice {
  StippleAreaCount before;  // the stipple grid as it is
  StippleAreaCount after;   // after a merge of the areas smaller than kAdvisedMinimumArea
};
// The advice when the stipple grid is mostly specks, else nothing; the merge runs on a copy, so
// the data is left as it is.
std::optional<MergeAdvice> AdviseMerge(const ProgramData& data);
// "1603 of the 2815 areas (57 %) are single stipples; "Merge Areas Smaller Than 3" would leave
// 1315 areas, 1500 fewer."
std::string MergeAdviceText(const MergeAdvice& advice);

// Drops the paints no stipple uses any more and renumbers the grid's stipples to match, keeping
// the order of the paints left.
void DropUnusedPaints(Grid<StippleCell>& grid, int columns, int rows, Palette& paints);

// Before "Paint It": with the setting on (data.minimumArea of 2 or more) merges the small areas
// of the stipple grid, drops the paints left without stipples and redraws the stipple picture,
// so that the picture the paint run starts from is the merged one. Off, nothing changes.
void MergeSmallAreasBeforePainting(ProgramData& data, Progress& progress);

}  // namespace tessaro
