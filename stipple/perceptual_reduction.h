#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "program/color.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "stipple/perceptual_match.h"

namespace tessaro {

// The colour error of one stipple as the error-driven reduction counts it: its CIEDE2000
// difference in millionths, rounded, so that sums of errors are exact whatever their order.
std::int64_t StippleError(double deltaE);

// Reduces PaintColors to at most max paints by colour error: at each step the paint whose
// removal raises the total error of all stipples least is removed (among equal rises the lowest
// position), and its stipples go each to the remaining paint nearest by CIEDE2000 to its own
// photo colour. colors holds the sampled colours of the stipples of StippleGrid, row by row;
// every stipple's paint must be its colour's nearest paint of PaintColors. nearestDifferences
// may hold each distinct colour's difference to that paint, as nearestOfEach gives it, so that
// it is not computed again; empty, they are computed. The searches run on the pool's threads. The
// remaining paints keep their order; after each removal the caption is "Number of Paints Reduced to
// <n> Colors". Nothing happens when the palette is small enough already.
void ReduceColorsByError(ProgramData& data, const PerceptualColors& colors, int max,
                         Progress& progress, WorkerPool& pool,
                         std::span<const double> nearestDifferences = {});

}  // namespace tessaro
