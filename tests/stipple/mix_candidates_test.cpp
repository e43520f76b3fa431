#include "stipple/mix_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixing/mixed_paint.h"
#include "program/program_data.h"
#include "stipple/conversion.h"
#include "stipple/worker_threads.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::MakePaint;

// count greys, paint i of grey level 8 * i, named by its position.
Palette Greys(int count) {
  Palette greys;
  for (int i = 1; i <= count; ++i) greys.append(MakePaint(8 * i, 8 * i, 8 * i, std::to_string(i)));
  return greys;
}

// The stipple colours of a photo whose stipples show the colours of the paints at positions,
// one stipple each.
PerceptualColors StipplesOf(const Palette& paints, const std::vector<int>& positions) {
  std::vector<ColorValue> colors;
  for (const int position : positions) colors.push_back(paints[position].color());
  return PerceptualColorsOf(colors, WorkerPool::ofThisThread());
}

std::vector<std::string> Names(const Palette& paints) {
  std::vector<std::string> names;
  for (int i = 1; i <= paints.count(); ++i) names.push_back(paints[i].ColorName);
  return names;
}

std::vector<std::string> NamesOf(std::vector<int> positions) {
  std::vector<std::string> names;
  for (const int position : positions) names.push_back(std::to_string(position));
  return names;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> positions;
  for (int i = first; i <= last; ++i) positions.push_back(i);
  return positions;
}

TEST(PaintsToMix, KeepsAFewOwnedPaintsAndOfManyThoseNearestToTheMostStipples) {
  // The photo's stipples are nearest to paints 29 (three stipples), 17 (two) and 5 (one); the
  // other paints are nearest to none, so the earliest of them fill up the count.
  const Palette owned = Greys(30);
  const PerceptualColors stipples = StipplesOf(owned, {29, 17, 29, 5, 17, 29});
  std::vector<int> forPairs = Range(1, 23);
  forPairs.push_back(29);
  std::vector<int> forTriples = Range(1, 10);
  forTriples.insert(forTriples.end(), {17, 29});
  struct Case {
    int ownedCount;
    int mixPaints;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {30, 2, forPairs}, {30, 3, forTriples}, {24, 2, Range(1, 24)}, {12, 3, Range(1, 12)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ownedCount) + " paints, mixes of " + std::to_string(c.mixPaints));
    Palette few = Greys(c.ownedCount);
    EXPECT_EQ(Names(PaintsToMix(few, stipples, c.mixPaints, WorkerPool::ofThisThread())),
              NamesOf(c.expected));
  }
}

TEST(PaintsToMix, LeavesOutTheColoursMixedAlready) {
  // A palette a conversion that mixed has left: a mix of its greys among them is kept as a
  // candidate as it is, but not mixed again.
  const Palette greys = Greys(2);
  Palette palette;
  palette.append(greys[1]);
  palette.append(MixedPaint({PartOf(greys[1], 1), PartOf(greys[2], 1)}, {12, 12, 12}));
  palette.append(greys[2]);
  const PerceptualColors stipples = StipplesOf(palette, {1, 2, 3});
  EXPECT_EQ(Names(PaintsToMix(palette, stipples, 2, WorkerPool::ofThisThread())), NamesOf({1, 2}));
  const Palette candidates = MixingCandidates(palette, stipples, 2, WorkerPool::ofThisThread());
  ASSERT_EQ(candidates.count(), 11 + 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(candidates[11 + i], palette[i]);
}

TEST(MixingCandidates, ListsTheMixesOfThePaintsToMixThenEveryOwnedPaint) {
  // Mixes of two of n paints: n (n - 1) / 2 pairs in 11 ratios; of three: n (n - 1) (n - 2) / 6
  // triples in 19 parts (those of 3 to 6 parts in all without a common divisor).
  struct Case {
    int ownedCount;
    int mixPaints;
    int mixes;
  };
  const Case cases[] = {{12, 2, 66 * 11}, {30, 2, 276 * 11}, {4, 3, 6 * 11 + 4 * 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ownedCount) + " paints, mixes of " + std::to_string(c.mixPaints));
    const Palette owned = Greys(c.ownedCount);
    const Palette candidates =
        MixingCandidates(owned, StipplesOf(owned, {1}), c.mixPaints, WorkerPool::ofThisThread());
    ASSERT_EQ(candidates.count(), c.mixes + c.ownedCount);
    for (int i = 1; i <= c.mixes; ++i) ASSERT_TRUE(candidates[i].mixed()) << i;
    for (int i = 1; i <= c.ownedCount; ++i) EXPECT_EQ(candidates[c.mixes + i], owned[i]);
    // The mixes come last first, so that the matching, which gives ties to the later position,
    // prefers the first: one part each of the first two paints.
    const std::vector<MixPart>& firstMix = candidates[c.mixes].Recipe;
    ASSERT_EQ(firstMix.size(), 2u);
    EXPECT_EQ(firstMix[0].ColorName, "1");
    EXPECT_EQ(firstMix[1].ColorName, "2");
    EXPECT_EQ(firstMix[0].Parts + firstMix[1].Parts, 2);
  }
}

}  // namespace
}  // namespace tessaro
