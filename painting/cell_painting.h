#pragma once

#include <cstdint>

#include "painting/cell_marking.h"
#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// Paints one area of CellList: every member drags its dot towards each neighbour of the area's
// paint. A one-stipple area is only flagged a loner.
void PaintOneCell(ProgramData& data, std::int32_t area, Progress& progress);
// Drags the round dot of the stipple (x, y) one stipple pitch towards the neighbour of the given
// direction (1..8 in the neighbour order), recording the paint.
void MoveSpot(ProgramData& data, int direction, int x, int y, int paint);
// Draws every stipple of the paint that has no neighbour of its paint, recording it: round, or
// at stipple size 8 a full square when round is false. Keeps CellGrid's Loner flags up to date.
void RedrawLoners(ProgramData& data, const StipplesByPaint& stipples, int paint, bool round,
                  Progress& progress);
// Redraws, round, every stipple whose block shows its own colour on fewer pixels than the
// threshold of the stipple size.
void FixSmallSpots(ProgramData& data, Progress& progress);

// Pixels of a block that must show the stipple's colour for FixSmallSpots to leave it alone; 0
// for sizes without a threshold.
int SmallSpotThreshold(int stippleSize);

}  // namespace tessaro
