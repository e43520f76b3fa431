#pragma once

#include "imaging/dib_section.h"
#include "output/sheet_marks.h"
#include "program/program_data.h"

namespace tessaro {

// The sheet an output command draws into, a picture or the marks of a sheet drawn later, and
// how many of its pixels one canvas pixel spans: 2, 3 or 4 for Easy, Medium and Hard.
struct OutputTarget {
  OutputTarget(cDIBSection& image, int scale) : OutputImage(&image), OutputScale(scale) {}
  OutputTarget(SheetMarks& marks, int scale) : Marks(&marks), OutputScale(scale) {}

  // Sets the sheet pixel (OutputScale * x, OutputScale * y).
  void dot(int x, int y, ColorValue color) const;
  // Stamps the symbol shape of paint with its reference point at (OutputScale * x,
  // OutputScale * y): the anchor is scaled, the shape is not.
  void symbol(const PaintSymbols& symbols, int paint, ColorValue color, int x, int y) const;

  cDIBSection* OutputImage = nullptr;
  SheetMarks* Marks = nullptr;
  int OutputScale;
};

// A pixel of another paint met by the flood of an area: a dot in SheetLineColor on the sheet at
// the scaled position, and a line pixel in CanvasBorderColor on the work canvas.
void BorderStep(ProgramData& data, const OutputTarget& sheet, int tx, int ty);

// The one-pixel frame around the whole sheet.
void DrawSheetFrame(cDIBSection& sheet, ColorValue color);

}  // namespace tessaro
