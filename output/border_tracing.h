#pragma once

#include <vector>

#include "output/area_labels.h"
#include "output/pattern_geometry.h"

namespace tessaro {

// The borders of the labelled areas as polylines on the pixel lattice: every unit edge between
// two pixels of different labels, and every edge of the canvas's outer frame, lies on exactly one
// path. A path runs through the lattice points where exactly two border edges meet and ends at
// points where three or four meet; the borders that meet no such point become closed paths that
// start at their top-left corner and run right first. Only the points where a path turns, and its
// ends, are kept; a closed path does not repeat its first point, which is a turn unless the path
// starts and ends at a junction where it runs straight on. Takes time linear in the pixels.
std::vector<BorderPath> TraceBorders(const AreaLabels& labels);

}  // namespace tessaro
