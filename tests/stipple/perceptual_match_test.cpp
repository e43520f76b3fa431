/*
 * Holds the searches of PerceptualMatcher to plain scans that work out DeltaE2000 for every usable
 * paint. The scans and the matcher share one convention: positions count from 1, an index of 0
 * means no paint was found, and the later of equally near paints wins. Tests draw colours and
 * palettes from generators with fixed seeds, so expected answers come from the scan of the same
 * colours and not from stored values. Distances are compared exactly, without a tolerance. Two
 * scans serve this, one for the single nearest paint and one that sorts them all for the searches
 * that return several.
 */
#include "stipple/perceptual_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <span>
#include <vector>

#include "paints/catalogue.h"
#include "stipple/worker_threads.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::MakePaint;

// The Lab colours of a palette's paints, by position from slot 1.
std::vector<LabColor> LabsOf(const Palette& palette) {
  // Slot 0 is a filler, so that labs[i] belongs to palette[i] and the vector has one entry more
  // than the palette has paints. Code that draws or loops over positions must start at 1.
  std::vector<LabColor> labs(1);
  for (int i = 1; i <= palette.count(); ++i) labs.push_back(SrgbToLab(palette[i].color()));
  return labs;
}

// The nearest paint by a scan of every position: the smallest difference, the later paint of
// equally near ones, skipping the positions marked in skip.
int ScanNearest(const std::vector<LabColor>& labs, ColorValue color,
                const std::vector<bool>& skip = {}) {
  const LabColor target = SrgbToLab(color);
  // Larger than any difference of two Lab colours, so the first usable paint is taken. With no
  // usable paint the result stays 0.
  double best = 1e300;
  int result = 0;
  for (std::size_t i = 1; i < labs.size(); ++i) {
    // An empty skip leaves out nothing; otherwise it needs an entry for each slot of labs, the
    // filler included.
    if (!skip.empty() && skip[i]) continue;
    const double d = DeltaE2000(target, labs[i]);
    // The comparison must be <= and not <: with equal differences at positions 2 and 3, position 3
    // replaces 2, which is the tie rule expected of the matcher.
    if (d <= best) {
      best = d;
      result = static_cast<int>(i);
    }
  }
  return result;
}

// The position of the matcher's nearest paint to an sRGB colour.
int NearestTo(const PerceptualMatcher& matcher, ColorValue color, int hint = 0) {
  return matcher.nearest(SrgbToLab(color), {}, hint).index;
}

// C++ does not fix the order in which the three draws are evaluated, so one seed may give other
// colours under another compiler. The tests allow for that, as they compare with a scan of the
// same colour.
ColorValue RandomColor(std::mt19937& random) {
  std::uniform_int_distribution<int> component(0, 255);
  return RGB(component(random), component(random), component(random));
}

// The palette gets count + 3 paints, so a count of 1 gives four. The count must be at least 1,
// because the last random paint is appended a second time: with 60, positions 60 and 61 have one
// colour and the later must win.
Palette RandomPalette(std::mt19937& random, int count) {
  Palette palette;
  for (int i = 0; i < count; ++i) {
    const RgbComponents c = GetRgb(RandomColor(random));
    palette.append(MakePaint(c.red, c.green, c.blue));
  }
  // Paints of one colour under two positions, and near-neutral paints where the hue is unstable.
  palette.append(palette[palette.count()]);
  palette.append(MakePaint(128, 128, 128));
  palette.append(MakePaint(128, 128, 129));
  return palette;
}

TEST(PerceptualMatcher, ChoosesAsAScanOfEveryPaintOnRandomColours) {
  std::mt19937 random(15);
  // With the three extra paints these make palettes of 4, 5, 10, 63 and 403, from a handful of
  // paints to several hundred.
  for (const int size : {1, 2, 7, 60, 400}) {
    const Palette palette = RandomPalette(random, size);
    const PerceptualMatcher matcher(palette);
    const std::vector<LabColor> labs = LabsOf(palette);
    // A hint of any paint, or none, never changes the answer.
    std::uniform_int_distribution<int> hint(0, palette.count());
    for (int i = 0; i < 1500; ++i) {
      const ColorValue color = RandomColor(random);
      // The hint is drawn from 0, meaning none, up to the last position, so it is usually a poor
      // guess. A search that trusted it as the answer would fail here.
      ASSERT_EQ(NearestTo(matcher, color, hint(random)), ScanNearest(labs, color))
          << "palette of " << palette.count() << ", colour " << color;
    }
  }
}

TEST(PerceptualMatcher, ChoosesAsAScanOfTheWholeCatalogue) {
  ProgramData data;
  const auto catalogue = std::filesystem::path(TESSARO_SOURCE_DIR) / "data" / "tessaropaint.csv";
  // Ends the test if the catalogue does not load; the comparisons below would otherwise run on
  // whatever paints had been read.
  ASSERT_TRUE(LoadMasterColors(catalogue, data).ok());
  const PerceptualMatcher matcher(data.MasterColors);
  const std::vector<LabColor> labs = LabsOf(data.MasterColors);
  std::mt19937 random(1401);
  for (int i = 0; i < 600; ++i) {
    const ColorValue color = RandomColor(random);
    ASSERT_EQ(NearestTo(matcher, color), ScanNearest(labs, color)) << color;
  }
  // The paints' own colours, where the nearest is at distance 0 or a later twin.
  for (int i = 1; i <= data.MasterColors.count(); i += 7) {
    // Takes positions 1, 8, 15 and so on. If a later paint has the same colour as paint i, the
    // expected answer is that later one and not i, hence the scan here too.
    const ColorValue color = data.MasterColors[i].color();
    ASSERT_EQ(NearestTo(matcher, color), ScanNearest(labs, color)) << color;
  }
}

TEST(PerceptualMatcher, ChoosesAsAScanNearTheNeutralAxis) {
  // Near-greys lie on both sides of b* = 0 and of a* = 0, where the hue angles jump and the
  // bounds change their form.
  std::mt19937 random(180);
  std::uniform_int_distribution<int> level(0, 255);
  std::uniform_int_distribution<int> tint(-6, 6);
  const auto nearGrey = [&] {
    const int grey = level(random);
    // Each component gets its own tint, so the colours scatter around the neutral axis instead of
    // lying on it. Clamping keeps levels near 0 and 255 in range.
    return RGB(std::clamp(grey + tint(random), 0, 255), std::clamp(grey + tint(random), 0, 255),
               std::clamp(grey + tint(random), 0, 255));
  };
  Palette palette;
  for (int i = 0; i < 300; ++i) {
    const RgbComponents c = GetRgb(nearGrey());
    palette.append(MakePaint(c.red, c.green, c.blue));
  }
  const PerceptualMatcher matcher(palette);
  const std::vector<LabColor> labs = LabsOf(palette);
  for (int i = 0; i < 1500; ++i) {
    // Every third colour is drawn from the whole range, so that targets far from this palette of
    // near-greys are searched as well.
    const ColorValue color = i % 3 == 0 ? RandomColor(random) : nearGrey();
    ASSERT_EQ(NearestTo(matcher, color), ScanNearest(labs, color)) << color;
  }
}

TEST(PerceptualMatcher, SkipsTheMarkedPaintsAsAScanDoes) {
  std::mt19937 random(7);
  const Palette palette = RandomPalette(random, 80);
  const PerceptualMatcher matcher(palette);
  const std::vector<LabColor> labs = LabsOf(palette);
  std::bernoulli_distribution skipped(0.6);
  for (int i = 0; i < 1000; ++i) {
    std::vector<bool> skip(static_cast<std::size_t>(palette.count()) + 1);
    // Starts at 1, as slot 0 stands for no paint and stays unmarked.
    for (std::size_t p = 1; p < skip.size(); ++p) skip[p] = skipped(random);
    const ColorValue color = RandomColor(random);
    const int hint = i % palette.count();  // skipped or not
    const PerceptualMatcher::Match match = matcher.nearest(SrgbToLab(color), skip, hint);
    ASSERT_EQ(match.index, ScanNearest(labs, color, skip));
    // Index 0 comes back when every paint is marked. There is then no distance to compare, and
    // labs[0] is only the filler.
    if (match.index != 0) {
      // Exact equality of doubles: the matcher must report the full DeltaE2000 value, with the
      // target as first argument, and not a bound or an approximation.
      EXPECT_EQ(match.distance,
                DeltaE2000(SrgbToLab(color), labs[static_cast<std::size_t>(match.index)]));
    }
  }
}

// Every usable paint, nearest first and the later of equally near ones first.
std::vector<PerceptualMatcher::Match> SortedScan(const std::vector<LabColor>& labs,
                                                 const LabColor& target,
                                                 const std::vector<bool>& skip, int exclude = 0) {
  // Unlike in ScanNearest, skip must have an entry for each slot here, since it is read without a
  // check for empty. An exclude of 0 leaves out nothing, because the loop starts at 1.
  std::vector<PerceptualMatcher::Match> sorted;
  for (std::size_t p = 1; p < labs.size(); ++p) {
    if (static_cast<int>(p) == exclude || skip[p]) continue;
    sorted.push_back({static_cast<int>(p), DeltaE2000(target, labs[p])});
  }
  // Positions differ, so no two entries compare equal and the order is fully determined although
  // std::sort is not stable.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.index > b.index);
  });
  return sorted;
}

// The size of found is the number of paints wanted. With room for six and four usable paints,
// count must be 4, and the entries after those are not looked at. A failed assertion returns from
// this helper only, so the caller's loop goes on.
void ExpectFirstOfScan(std::span<const PerceptualMatcher::Match> found, std::size_t count,
                       const std::vector<PerceptualMatcher::Match>& sorted) {
  ASSERT_EQ(count, std::min(found.size(), sorted.size()));
  for (std::size_t k = 0; k < count; ++k) {
    ASSERT_EQ(found[k].index, sorted[k].index) << "place " << k;
    ASSERT_EQ(found[k].distance, sorted[k].distance) << "place " << k;
  }
}

// Marks each paint with probability share, independently of the others, so a small palette may end
// up wholly marked or not marked at all.
std::vector<bool> RandomSkip(std::mt19937& random, const Palette& palette, double share) {
  std::bernoulli_distribution skipped(share);
  std::vector<bool> skip(static_cast<std::size_t>(palette.count()) + 1);
  for (std::size_t p = 1; p < skip.size(); ++p) skip[p] = skipped(random);
  return skip;
}

TEST(PerceptualMatcher, FindsTheNearestFewAsASortedScanDoes) {
  std::mt19937 random(4);
  // The smallest palette has four paints while up to six are wanted, so lists that cannot be
  // filled occur as well as full ones.
  for (const int size : {1, 3, 9, 60, 300}) {
    const Palette palette = RandomPalette(random, size);
    const PerceptualMatcher matcher(palette);
    const std::vector<LabColor> labs = LabsOf(palette);
    std::uniform_int_distribution<int> position(0, palette.count());
    std::uniform_int_distribution<std::size_t> wanted(1, 6);
    for (int i = 0; i < 400; ++i) {
      const std::vector<bool> skip = RandomSkip(random, palette, 0.3);
      // May be 0, which excludes nothing, or a paint that skip marks already.
      const int exclude = position(random);
      const LabColor target = SrgbToLab(RandomColor(random));
      std::vector<PerceptualMatcher::Match> found(wanted(random));
      // The hint is drawn apart from skip and exclude, so it may name a paint that must not appear
      // in the result.
      const std::size_t count = matcher.nearestFew(target, skip, found, position(random), exclude);
      SCOPED_TRACE(::testing::Message() << "palette of " << palette.count());
      ExpectFirstOfScan(found, count, SortedScan(labs, target, skip, exclude));
    }
  }
}

// Colours close together, far apart, on paints and repeated, with and without a known paint.
TEST(PerceptualMatcher, SearchesAlikeColoursTogetherAsEachAloneFinds) {
  std::mt19937 random(5);
  for (const int size : {1, 3, 9, 60, 300}) {
    const Palette palette = RandomPalette(random, size);
    const PerceptualMatcher matcher(palette);
    const std::vector<LabColor> labs = LabsOf(palette);
    std::uniform_int_distribution<std::size_t> wanted(1, 6);
    std::uniform_int_distribution<int> searchCount(1, 40);
    // Starts at 1 to keep the filler in slot 0 from being used as a target.
    std::uniform_int_distribution<std::size_t> paint(1, labs.size() - 1);
    // The largest offset from the middle colour along each Lab axis: from nearly one colour to a
    // group spread over up to 50 units.
    for (const double spread : {0.3, 3.0, 25.0}) {
      for (int batch = 0; batch < 40; ++batch) {
        const std::vector<bool> skip = RandomSkip(random, palette, 0.3);
        const LabColor middle = SrgbToLab(RandomColor(random));
        std::uniform_real_distribution<double> offset(-spread, spread);
        const std::size_t length = wanted(random);
        const auto count = static_cast<std::size_t>(searchCount(random));
        // One buffer for all results, cut into a slice per search: with a length of 4, search 2
        // owns entries 8 to 11. It must not be resized while the searches hold spans into it.
        std::vector<PerceptualMatcher::Match> lists(count * length);
        std::vector<PerceptualMatcher::FewSearch> searches;
        for (std::size_t i = 0; i < count; ++i) {
          LabColor target{middle.L + offset(random), middle.a + offset(random),
                          middle.b + offset(random)};
          if (i % 7 == 3) target = labs[paint(random)];
          // Comes after the line above, so search 24, which meets both conditions, repeats the
          // first target. The earliest i to get here is 4, so searches is not empty.
          if (i % 5 == 4) target = searches.front().target;
          const std::vector<PerceptualMatcher::Match> sorted = SortedScan(labs, target, skip);
          // The known paint is a usable one with its true distance, but often not the nearest:
          // search 4 with six usable paints takes entry 20 % 6 = 2, the third nearest. The check
          // for empty also prevents a remainder by zero.
          const PerceptualMatcher::Match known = sorted.empty() || i % 3 == 0
                                                     ? PerceptualMatcher::Match{}
                                                     : sorted[(i * 5) % sorted.size()];
          // The count starts at length + 1, a value no correct search can give, so a search that
          // is passed over without setting it fails the check.
          searches.push_back(
              {target, known, std::span(lists).subspan(i * length, length), length + 1});
        }
        matcher.nearestFewOfAlike(searches, skip);
        for (std::size_t i = 0; i < count; ++i) {
          SCOPED_TRACE(::testing::Message()
                       << "palette of " << palette.count() << ", spread " << spread << ", search "
                       << i << ", known " << searches[i].known.index);
          // Target, list and count are read from the same entry, so the check does not rely on the
          // order in which the searches were worked through.
          ExpectFirstOfScan(searches[i].found, searches[i].count,
                            SortedScan(labs, searches[i].target, skip));
        }
      }
    }
  }
}

TEST(PerceptualMatcher, WithoutSomePaintsChoosesAsAScanOfTheOthers) {
  std::mt19937 random(27);
  const Palette palette = RandomPalette(random, 200);
  const PerceptualMatcher matcher(palette);
  const std::vector<LabColor> labs = LabsOf(palette);
  // A share of 1.0 marks every paint, so the last round searches a matcher with nothing left in it
  // and expects index 0.
  for (const double share : {0.1, 0.5, 0.95, 1.0}) {
    std::bernoulli_distribution leftOut(share);
    std::vector<bool> gone(static_cast<std::size_t>(palette.count()) + 1);
    for (std::size_t p = 1; p < gone.size(); ++p) gone[p] = leftOut(random);
    const PerceptualMatcher fewer = matcher.without(gone);
    // Counts from slot 1, because the unmarked slot 0 would add one to the number of paints left.
    EXPECT_EQ(fewer.size(),
              static_cast<std::size_t>(std::count(gone.begin() + 1, gone.end(), false)));
    for (int i = 0; i < 300; ++i) {
      const ColorValue color = RandomColor(random);
      const PerceptualMatcher::Match match = fewer.nearest(SrgbToLab(color));
      // The scan runs over the whole palette with the gone paints skipped, so the reduced matcher
      // must answer with positions in the original palette and not renumber the paints that
      // remain.
      ASSERT_EQ(match.index, ScanNearest(labs, color, gone)) << "share " << share;
      if (match.index != 0) {
        EXPECT_EQ(match.distance,
                  DeltaE2000(SrgbToLab(color), labs[static_cast<std::size_t>(match.index)]));
      }
    }
  }
}

TEST(PerceptualMatcher, MatchesEveryColourOfAListAsSingleSearchesDo) {
  std::mt19937 random(38);
  const Palette palette = RandomPalette(random, 120);
  const PerceptualMatcher matcher(palette);
  const std::vector<LabColor> labs = LabsOf(palette);
  // Enough colours for several threads, many of them repeated, and many close together: far
  // more than are searched together.
  std::vector<ColorValue> colors(9000);
  std::uniform_int_distribution<int> step(0, 9);
  for (std::size_t k = 0; k < colors.size(); ++k) {
    // k / 2 is less than k here, so the copied entry is already filled: entry 5 copies entry 2,
    // which itself copied entry 1. The middle case has only ten levels per component, 1000 colours
    // for 3000 entries, so it repeats colours too.
    colors[k] = k % 3 == 2   ? colors[k / 2]
                : k % 3 == 1 ? RGB(120 + step(random), 60 + step(random), 30 + step(random))
                             : RandomColor(random);
  }
  std::vector<int> paints(colors.size());
  WorkerPool pool;
  const PerceptualColors perceptual = PerceptualColorsOf(colors, pool);
  // One entry per distinct colour, not per colour of the list. The -1 cannot be a difference, so
  // an entry that was never written shows up.
  std::vector<double> differences(perceptual.labs.size(), -1);
  matcher.nearestOfEach(perceptual, paints, pool, differences);
  // A step of 7 shares no divisor with 3, so the sample takes in all three kinds of colours made
  // above.
  for (std::size_t k = 0; k < colors.size(); k += 7) {
    ASSERT_EQ(paints[k], ScanNearest(labs, colors[k])) << "colour " << k;
    // paints is indexed by the place in the list but differences by the place among the distinct
    // colours; placeOf leads from the first to the second.
    const auto distinct = static_cast<std::size_t>(perceptual.distinct.placeOf[k]);
    ASSERT_EQ(differences[distinct],
              DeltaE2000(SrgbToLab(colors[k]), labs[static_cast<std::size_t>(paints[k])]))
        << "colour " << k;
  }
}

// CIEDE2000 of two neutral colours (a* = b* = 0) written out from the formula, where only its
// lightness term is left: |dL| / (1 + 0.015 (mean L - 50)^2 / sqrt(20 + (mean L - 50)^2)).
double NeutralDeltaE2000(double first, double second) {
  // For L* of 90 and 100 the offset is 45 and the weighting about 1.67, so the difference is about
  // 5.98 instead of 10.
  const double offset = (first + second) / 2 - 50;
  const double weighting = 1 + 0.015 * offset * offset / std::sqrt(20 + offset * offset);
  return std::abs(first - second) / weighting;
}

TEST(PerceptualMatcher, ChoosesAmongGreysByTheWeightedLightnessDifference) {
  // Greys 0, 9, ..., 252; sRGB greys have a* and b* of zero to within rounding.
  Palette greys;
  for (int level = 0; level <= 252; level += 9) greys.append(MakePaint(level, level, level));
  const PerceptualMatcher matcher(greys);
  std::vector<double> lightness(1);
  for (int i = 1; i <= greys.count(); ++i) lightness.push_back(SrgbToLab(greys[i].color()).L);
  int weightingDecided = 0;
  // The step is a power of two, so the sums are exact and the loop reaches 100 itself.
  for (double target = 0; target <= 100; target += 0.0625) {
    int expected = 1;
    int nearestInLightness = 1;
    for (int i = 2; i <= greys.count(); ++i) {
      const auto at = static_cast<std::size_t>(i);
      const auto best = static_cast<std::size_t>(expected);
      if (NeutralDeltaE2000(target, lightness[at]) < NeutralDeltaE2000(target, lightness[best])) {
        expected = i;
      }
      const auto closest = static_cast<std::size_t>(nearestInLightness);
      if (std::abs(target - lightness[at]) < std::abs(target - lightness[closest])) {
        nearestInLightness = i;
      }
    }
    ASSERT_EQ(matcher.nearest({target, 0, 0}).index, expected) << "L* " << target;
    // The weighting grows away from L* 50, so near the midpoint between two greys the one farther
    // from 50 wins: for a target of 92 between 90 and 94, the mean with 94 lies farther out and
    // its difference comes out smaller.
    weightingDecided += expected != nearestInLightness ? 1 : 0;
  }
  // The weighting, not the plain lightness difference, chose some of them.
  EXPECT_GT(weightingDecided, 0);
}

TEST(PerceptualMatcher, FindsNothingInAnEmptyOrFullySkippedPalette) {
  const PerceptualMatcher empty{Palette{}};
  EXPECT_EQ(NearestTo(empty, RGB(1, 2, 3)), 0);
  Palette one;
  one.append(MakePaint(9, 9, 9));
  const PerceptualMatcher matcher(one);
  // The first entry belongs to the unused slot 0; the second marks the only paint.
  EXPECT_EQ(matcher.nearest(SrgbToLab(RGB(1, 2, 3)), {false, true}).index, 0);
}

TEST(PerceptualMatcher, PrefersTheLaterOfTwoPaintsOfOneColour) {
  Palette palette;
  palette.append(MakePaint(0, 0, 255));
  palette.append(MakePaint(50, 60, 70));
  palette.append(MakePaint(50, 60, 70));
  palette.append(MakePaint(255, 255, 255));
  const PerceptualMatcher matcher(palette);
  EXPECT_EQ(NearestTo(matcher, RGB(50, 60, 70)), 3);
  // The target matches no paint here, so the tie between positions 2 and 3 is at a distance above
  // 0 and must be settled the same way.
  EXPECT_EQ(NearestTo(matcher, RGB(52, 58, 75)), 3);
}

TEST(PerceptualMatcher, IsKeptForAPaletteOfTheSameColoursOnly) {
  Palette palette;
  palette.append(MakePaint(200, 30, 30, "Red"));
  palette.append(MakePaint(30, 30, 200, "Blue"));
  const PerceptualMatcher& kept = PerceptualMatcher::ofPalette(palette);
  EXPECT_EQ(NearestTo(kept, RGB(250, 0, 0)), 1);
  // Other names, the same colours: the same matcher.
  Palette renamed;
  renamed.append(MakePaint(200, 30, 30, "Crimson"));
  renamed.append(MakePaint(30, 30, 200, "Navy"));
  // Compares addresses: a different Palette object must lead to the very same matcher, so neither
  // the palette's identity nor its paint names may count.
  EXPECT_EQ(&PerceptualMatcher::ofPalette(renamed), &kept);
  // A colour changed, or a paint more: a matcher of the new colours.
  palette[1] = MakePaint(30, 200, 30, "Green");
  // Position 1 is green now, so blue at 2 is expected for red. A matcher kept from the old colours
  // would still answer 1.
  EXPECT_EQ(NearestTo(PerceptualMatcher::ofPalette(palette), RGB(250, 0, 0)), 2);
  EXPECT_EQ(NearestTo(PerceptualMatcher::ofPalette(palette), RGB(0, 250, 0)), 1);
  palette.append(MakePaint(240, 10, 10, "Scarlet"));
  EXPECT_EQ(NearestTo(PerceptualMatcher::ofPalette(palette), RGB(250, 0, 0)), 3);
}

}  // namespace
}  // namespace tessaro
