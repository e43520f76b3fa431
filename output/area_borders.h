#pragma once

#include "imaging/dib_section.h"
#include "program/program_data.h"

namespace tessaro {

// The picture an output command draws into and how many of its pixels one canvas pixel spans:
// 2, 3 or 4 for Easy, Medium and Hard.
struct OutputTarget {
  cDIBSection& OutputImage;
  int OutputScale;
};

// A pixel of another paint met by the flood of an area: a dot in SheetLineColor on the sheet at
// the scaled position, and a line pixel in CanvasBorderColor on the work canvas.
void BorderStep(ProgramData& data, const OutputTarget& sheet, int tx, int ty);

// The one-pixel frame around the whole sheet.
void DrawSheetFrame(cDIBSection& sheet, ColorValue color);

}  // namespace tessaro
