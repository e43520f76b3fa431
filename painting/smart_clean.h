#pragma once

#include "program/color.h"
#include "program/program_data.h"

namespace tessaro {

// Sets the canvas pixel (x, y) to color and records paint for it, but only where the pixel is
// still exactly black; pixels outside the canvas read as -1 and are left alone.
void ColorPset(ProgramData& data, int x, int y, ColorValue color, int paint);

// Fill the black pixels left at the corners of the stipple blocks, one procedure per stipple
// size: a corner takes the paint its two edge neighbours share, or else the stipple's own.
void SmartClean4(ProgramData& data);
void SmartClean6(ProgramData& data);
void SmartClean8(ProgramData& data);

}  // namespace tessaro
