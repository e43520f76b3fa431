#pragma once

#include "program/paint_record.h"
#include "stipple/perceptual_match.h"

namespace tessaro {

class WorkerPool;

// The most owned paints whose mixes a conversion looks among, by the paints a mix may hold (2 or
// 3). Every pair of 24 paints in its eleven ratios and every triple of 12 in its nineteen give
// about 3,000 and 5,000 candidates, which keeps a conversion within a few times the one without
// mixing; all pairs of the 364 delivered paints would be 727,000.
int MostMixedPaints(int mixPaints);

// The paints of palette whose mixes are tried: its paints from the tube (a colour mixed already
// is not mixed again), all of them when there are at most MostMixedPaints(mixPaints), else that
// many of them that are the nearest of those paints (by CIEDE2000) to the most stipples of
// colors, in their order in palette (of equally used paints the earlier).
Palette PaintsToMix(const Palette& palette, const PerceptualColors& colors, int mixPaints,
                    WorkerPool& pool);

// The palette a conversion that mixes matches the photo to: every mix of PaintsToMix of two (and
// with mixPaints 3, of three) paints, then every owned paint as it is. Since the matching gives
// equally near paints to the later position, an owned paint wins over a mix of its colour, and a
// mix of fewer paints and parts over one of more of the same colour.
Palette MixingCandidates(const Palette& owned, const PerceptualColors& colors, int mixPaints,
                         WorkerPool& pool);

}  // namespace tessaro
