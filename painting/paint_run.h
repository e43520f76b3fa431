#pragma once

#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// "Paint It": turns the stipple picture on the work canvas into a painted picture. Finds the
// areas of one paint (CellList, CellTotal, the Cell numbers), paints loners, then the areas
// largest first, the loners again as round dots, and fills the black gaps, recording every
// painted pixel's paint in PixelPaintMap. Expects every CellGrid entry unmarked.
void PaintStipplePicture(ProgramData& data, Progress& progress);

}  // namespace tessaro
