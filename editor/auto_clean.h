#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/editor_model.h"

namespace tessaro {

// True when the stipple at (column, row) of the editor's grid has no neighbour of the given
// paint. Neighbours in the last column or the last row never take part (the upper limits are
// strict), nor do those in row 0 or column 0.
bool CheckEditorLoner(const EditorModel& editor, int column, int row, int paint);

// The most frequent paint of the 3 x 3 block centred on (column, row), the stipple itself
// included, and how many stipples of the block have it. Only stipples with 0 < k < GridColumns
// and 0 < r < GridRows take part; on a tie the paint met first (top row first, left to right)
// wins. count is 0 and paint 0 when no stipple takes part.
struct MajorityPaint {
  int count = 0;
  int paint = 0;
};
MajorityPaint FindMajorityPaint(const EditorModel& editor, int column, int row);

// "Clean Loners": four passes over every second row and column (odd rows and odd columns, odd
// rows and even columns, even rows and odd columns, even rows and even columns). A single stipple
// takes the majority paint of its block when at least AutoCleanThreshold stipples have it.
// afterPass runs after each pass; the changes are returned in the order they were made.
std::vector<PaintChange> CleanLoners(EditorModel& editor, const std::function<void()>& afterPass);

}  // namespace tessaro
