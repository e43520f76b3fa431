/*
 * Cuts a palette down to a few paints by matching the stipples to it, then lays out their mixes
 * and the owned paints in one palette. Order carries meaning throughout: the matcher settles ties
 * by position, so appending in another order changes which paint wins.
 */
#include "stipple/mix_candidates.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "mixing/recipes.h"

namespace tessaro {

int MostMixedPaints(int mixPaints) { return mixPaints >= 3 ? 12 : 24; }

Palette PaintsToMix(const Palette& palette, const PerceptualColors& colors, int mixPaints,
                    WorkerPool& pool) {
  Palette owned;
  for (int i = 1; i <= palette.count(); ++i) {
    if (!palette[i].mixed()) owned.append(palette[i]);
  }
  const int most = MostMixedPaints(mixPaints);
  // Past this return there are more than most paints, so the resize below only ever shrinks
  // positions.
  if (owned.count() <= most) return owned;
  std::vector<int> nearest(colors.distinct.placeOf.size());
  PerceptualMatcher(owned).nearestOfEach(colors, nearest, pool);
  // Palette positions count from 1, so slot 0 stays unused.
  std::vector<int> stipplesOf(static_cast<std::size_t>(owned.count()) + 1, 0);
  for (const int paint : nearest) ++stipplesOf[static_cast<std::size_t>(paint)];
  std::vector<int> positions(static_cast<std::size_t>(owned.count()));
  std::iota(positions.begin(), positions.end(), 1);
  std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
    return stipplesOf[static_cast<std::size_t>(a)] > stipplesOf[static_cast<std::size_t>(b)];
  });
  positions.resize(static_cast<std::size_t>(most));
  // Back from order of use to palette order.
  std::sort(positions.begin(), positions.end());
  Palette chosen;
  for (const int position : positions) chosen.append(owned[position]);
  return chosen;
}

Palette MixingCandidates(const Palette& owned, const PerceptualColors& colors, int mixPaints,
                         WorkerPool& pool) {
  const Palette mixed = PaintsToMix(owned, colors, mixPaints, pool);
  const std::vector<PaintRecord> recipes = MixCandidates(mixed, mixPaints);
  // With 3 paints mixed and 10 recipes, the loop appends recipes 9 down to 3.
  Palette candidates;
  // MixCandidates lists the mixed paints themselves first; they come last here, with the rest.
  for (auto recipe = recipes.rbegin();
       recipe != recipes.rend() - static_cast<std::ptrdiff_t>(mixed.count()); ++recipe) {
    candidates.append(*recipe);
  }
  // Taken from owned, not mixed, so paints left out of the mixing can still be matched.
  for (int i = 1; i <= owned.count(); ++i) candidates.append(owned[i]);
  return candidates;
}

}  // namespace tessaro
