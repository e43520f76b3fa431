#pragma once

#include <string>
#include <vector>

#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

class WorkerPool;

// Turns the photo on the work canvas into the stipple grid: every StippleSize block gets the
// colour sampled by the chosen method, matched to the nearest paint of PaintColors, and is drawn
// as a black square with a round dot of that paint. PaintColors then becomes the distinct paints
// used, in order of first use (paints of equal colour share the first one's entry), and unless
// KeepAllPaints is set it is reduced to MaxFinalColors, but to no more paints than have a symbol
// (kSymbolCount): a template of more paints raises MaxFinalColors to its paint count, and the
// areas of paints beyond the symbols would be blank on the sheet. paintsLimitedToSymbols records
// whether that limit removed paints. In the perceptual match mode the nearest paint is chosen by
// CIEDE2000 and the reduction removes the paints that raise the colour error least; the rest of
// the run is the same. Sets ConversionDone; CellGrid is reallocated to the grid's size. Refuses,
// changing nothing, a work picture smaller than one stipple (no photo loaded) and an empty
// palette (no paint to match the photo to).
Status ApplyStipples(ProgramData& data, Progress& progress);

// The sampled colour of every stipple of the work picture's grid (StippleSize blocks), row by row,
// the rows shared out to the pool.
std::vector<ColorValue> SampleEveryStipple(const ProgramData& data, SampleMethod method,
                                           WorkerPool& pool);

// The sampled colour of every stipple of the photo as a conversion would sample it now: from the
// photo kept in CaptureFrame, whatever the work canvas shows.
std::vector<ColorValue> PhotoStippleColors(const ProgramData& data, WorkerPool& pool);

// The "Change To Stipples" run: the photo is drawn afresh onto the work canvas, converted by
// ApplyStipples and the stipple picture redrawn with the final palette (DrawStipplePicture,
// which leaves a copy in StippleFrame). The main window's "Change To Stipples" and the colour
// matcher's accept command both run it.
Status ChangeToStipples(ProgramData& data, Progress& progress);

// What the user is told when the last conversion held its final paints to the symbols: "The
// template <name> holds <n> paints and the photo matched <m> of them; the pattern uses the 50
// that the symbols allow." ("The photo matched <m> paints; ..." with the paint sets); empty when
// it did not.
std::string SymbolLimitNote(const ProgramData& data);

}  // namespace tessaro
