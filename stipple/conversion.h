#pragma once

#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// Turns the photo on the work canvas into the stipple grid: every StippleSize block gets the
// colour sampled by the chosen method, matched to the nearest paint of PaintColors, and is drawn
// as a black square with a round dot of that paint. PaintColors then becomes the distinct paints
// used, in order of first use (paints of equal colour share the first one's entry), and unless
// KeepAllPaints is set it is reduced to MaxFinalColors. In the perceptual match mode the nearest
// paint is chosen by CIEDE2000 and the reduction removes the paints that raise the colour error
// least; the rest of the run is the same. Sets ConversionDone; CellGrid is
// reallocated to the grid's size. Refuses, changing nothing, a work picture smaller than one
// stipple (no photo loaded) and an empty palette (no paint to match the photo to).
Status ApplyStipples(ProgramData& data, Progress& progress);

// The "Change To Stipples" run: the photo is drawn afresh onto the work canvas, converted by
// ApplyStipples and the stipple picture redrawn with the final palette (DrawStipplePicture,
// which leaves a copy in StippleFrame). The main window's "Change To Stipples" and the colour
// matcher's accept command both run it.
Status ChangeToStipples(ProgramData& data, Progress& progress);

}  // namespace tessaro
