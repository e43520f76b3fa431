/*
 * Checks the list of mixing recipes, the search for the recipe nearest to a colour and the mixed
 * paints made from the list. The order of the list is tested closely because it also settles ties
 * in the search and matches the position of each candidate paint. Expected counts and part ratios
 * are worked out by hand, while the target colours of mixes come from MixingModel, so that an
 * exact match is known to exist.
 */
#include "mixing/recipes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixing/mixed_paint.h"

namespace tessaro {
namespace {

// The reduced parts of two paints summing to at most 6, and of three, counted by hand.
const std::vector<std::vector<int>> kPairParts = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {1, 4},
                                                  {2, 3}, {3, 2}, {4, 1}, {1, 5}, {5, 1}};
// Sorted by the sum of the parts, then by the parts from left to right, and compared in that
// order. Ratios with a common factor are left out because they repeat a smaller one: 2:2:2 is
// 1:1:1. That leaves 1 + 3 + 6 + 9 = 19.
const std::vector<std::vector<int>> kTripleParts = {
    {1, 1, 1},                                                         // 3 parts
    {1, 1, 2}, {1, 2, 1}, {2, 1, 1},                                   // 4
    {1, 1, 3}, {1, 2, 2}, {1, 3, 1}, {2, 1, 2}, {2, 2, 1}, {3, 1, 1},  // 5
    {1, 1, 4}, {1, 2, 3}, {1, 3, 2}, {1, 4, 1}, {2, 1, 3}, {2, 3, 1},  // 6 (not 2:2:2)
    {3, 1, 2}, {3, 2, 1}, {4, 1, 1}};

// Multiplying before dividing keeps each step whole: for 12 and 3 the result goes 12, 66, 220. If
// k is greater than n, a factor of 0 makes the result 0, which is what the counts for one or two
// paints need.
long long Choose(int n, int k) {
  long long result = 1;
  for (int i = 0; i < k; ++i) result = result * (n - i) / (i + 1);
  return result;
}

// The fields are filled by position. Maker, part number and name are all text, so putting them in
// another order would still compile and only show in the results.
PaintRecord Paint(int red, int green, int blue, const std::string& part) {
  return {static_cast<std::uint8_t>(red),
          static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(blue),
          "FolkArt Acrylic Colors",
          part,
          "Paint " + part,
          0,
          {}};
}

// Twelve paints of the FolkArt line.
Palette TwelvePaints() {
  Palette paints;
  const int colors[12][3] = {{20, 53, 104}, {98, 127, 105}, {141, 55, 64},   {216, 179, 46},
                             {48, 18, 11},  {123, 142, 76}, {11, 10, 8},     {197, 195, 183},
                             {59, 73, 120}, {172, 66, 27},  {199, 194, 190}, {176, 145, 81}};
  for (int i = 0; i < 12; ++i) {
    // The slot with number s gets part number 899 + s, so slot 1 is "Paint 900" and slot 12 is
    // "Paint 911".
    paints.append(Paint(colors[i][0], colors[i][1], colors[i][2], std::to_string(900 + i)));
  }
  return paints;
}

std::vector<int> PartsOf(const MixRecipe& recipe) {
  std::vector<int> parts;
  for (const Portion& portion : recipe.portions) parts.push_back(portion.parts);
  return parts;
}

std::vector<int> PaintsOf(const MixRecipe& recipe) {
  std::vector<int> paints;
  for (const Portion& portion : recipe.portions) paints.push_back(portion.paint);
  return paints;
}

TEST(EnumerateRecipes, HoldsEverySinglePaintPairAndTripleOnce) {
  ASSERT_EQ(kPairParts.size(), 11u);
  ASSERT_EQ(kTripleParts.size(), 19u);
  // For 12 paints there are 12 singles, 66 * 11 = 726 pairs and 220 * 19 = 4180 triples, 4918
  // recipes in all. With 1 or 2 paints some of these groups are empty.
  for (const int n : {1, 2, 3, 4, 7, 12}) {
    const long long singles = n;
    const long long pairs = Choose(n, 2) * 11;
    const long long triples = Choose(n, 3) * 19;
    EXPECT_EQ(static_cast<long long>(EnumerateRecipes(n, 1).size()), singles) << n;
    EXPECT_EQ(static_cast<long long>(EnumerateRecipes(n, 2).size()), singles + pairs) << n;
    EXPECT_EQ(static_cast<long long>(EnumerateRecipes(n, 3).size()), singles + pairs + triples)
        << n;
  }
  EXPECT_TRUE(EnumerateRecipes(0, 3).empty());
  // With just the paints needed, the parts of the pairs and triples are the lists above, in
  // their order.
  std::vector<std::vector<int>> pairParts;
  // Two paints form just one pair, so the recipes of two portions list each ratio once.
  for (const MixRecipe& recipe : EnumerateRecipes(2, 2)) {
    if (recipe.portions.size() == 2) pairParts.push_back(PartsOf(recipe));
  }
  EXPECT_EQ(pairParts, kPairParts);
  std::vector<std::vector<int>> tripleParts;
  for (const MixRecipe& recipe : EnumerateRecipes(3, 3)) {
    if (recipe.portions.size() == 3) tripleParts.push_back(PartsOf(recipe));
  }
  EXPECT_EQ(tripleParts, kTripleParts);
}

TEST(EnumerateRecipes, ListsFewerPaintsThenFewerPartsThenThePaintsInOrder) {
  const std::vector<MixRecipe> recipes = EnumerateRecipes(3, 2);
  // The start of the list: the three singles, the pairs of 1:1, those of 3 parts and the first of
  // 4 parts. Among recipes with equally many parts the paints come first and the ratio second, so
  // 1:2 and 2:1 of the same pair stand together.
  const struct {
    std::vector<int> paints, parts;
  } expected[] = {
      {{1}, {1}},       {{2}, {1}},       {{3}, {1}},       {{1, 2}, {1, 1}}, {{1, 3}, {1, 1}},
      {{2, 3}, {1, 1}}, {{1, 2}, {1, 2}}, {{1, 2}, {2, 1}}, {{1, 3}, {1, 2}}, {{1, 3}, {2, 1}},
      {{2, 3}, {1, 2}}, {{2, 3}, {2, 1}}, {{1, 2}, {1, 3}},
  };
  // The loop reads as many recipes as are expected, so a shorter list has to end the test here.
  ASSERT_GE(recipes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(PaintsOf(recipes[i]), expected[i].paints) << i;
    EXPECT_EQ(PartsOf(recipes[i]), expected[i].parts) << i;
  }
  const std::vector<MixRecipe> all = EnumerateRecipes(5, 3);
  for (std::size_t i = 1; i < all.size(); ++i) {
    const MixRecipe& before = all[i - 1];
    const MixRecipe& after = all[i];
    // The sum of the parts starts again when the number of paints grows, from pairs of 6 parts to
    // triples of 3, so it is compared only between recipes with the same number of paints.
    if (before.portions.size() != after.portions.size()) {
      EXPECT_LT(before.portions.size(), after.portions.size());
    } else {
      EXPECT_LE(before.totalParts(), after.totalParts()) << i;
    }
  }
}

TEST(BestRecipe, TakesAnOwnedPaintAloneAndFindsAMixByItsColour) {
  const Palette owned = TwelvePaints();
  for (const int slot : {1, 4, 11}) {
    // Allowing more paints must not change the answer: a paint that matches by itself wins over
    // any mix.
    for (const int mostPaints : {1, 2, 3}) {
      const BestMix best = BestRecipe(GetRgb(owned[slot].color()), owned, mostPaints);
      EXPECT_EQ(best.recipe, (MixRecipe{{{slot, 1}}}));
      EXPECT_EQ(best.deltaE, 0);
    }
  }
  const MixingModel model(owned);
  const struct {
    MixRecipe recipe;
    int mostPaints;
  } mixes[] = {
      {{{{3, 1}, {8, 2}}}, 2},
      {{{{1, 1}, {4, 1}}}, 3},
      {{{{2, 1}, {5, 1}, {11, 3}}}, 3},
  };
  for (const auto& mix : mixes) {
    // The target is what the model predicts for this recipe, so a difference of exactly 0 can be
    // reached. Getting the same recipe back also means that no recipe ranked before it gives that
    // colour.
    const RgbComponents target = model.predict(mix.recipe.portions);
    const BestMix best = BestRecipe(target, owned, mix.mostPaints);
    EXPECT_EQ(best.recipe, mix.recipe);
    EXPECT_EQ(best.deltaE, 0);
    EXPECT_EQ(RGB(best.predicted.red, best.predicted.green, best.predicted.blue),
              RGB(target.red, target.green, target.blue));
  }
}

TEST(BestRecipe, OfEquallyNearRecipesTakesFewerPaintsThenFewerPartsThenTheEarlierPaints) {
  // A mid grey mixed with itself stays that grey, so every recipe of these paints matches it
  // exactly, and the tie rules alone decide.
  Palette greys;
  for (const char* part : {"1", "2", "3"}) greys.append(Paint(128, 128, 128, part));
  EXPECT_EQ(BestRecipe({128, 128, 128}, greys, 3).recipe, (MixRecipe{{{1, 1}}}));
  // With a different first paint, the grey alone in slot 2 beats the mixes of slots 2 and 3.
  greys[1] = Paint(200, 40, 40, "1");
  EXPECT_EQ(BestRecipe({128, 128, 128}, greys, 3).recipe, (MixRecipe{{{2, 1}}}));
  // Where no paint alone matches: black and white twice each give the grey of 1:1 in four pairs
  // and in triples of 1:1:2 parts; the pair of the earliest paints wins.
  Palette blackWhite;
  blackWhite.append(Paint(11, 10, 8, "1"));
  blackWhite.append(Paint(11, 10, 8, "2"));
  blackWhite.append(Paint(199, 194, 190, "3"));
  blackWhite.append(Paint(199, 194, 190, "4"));
  // Slot 1 is the first black and slot 3 the first white.
  const Portion half[] = {{1, 1}, {3, 1}};
  const RgbComponents grey = MixingModel(blackWhite).predict(half);
  EXPECT_EQ(BestRecipe(grey, blackWhite, 3).recipe, (MixRecipe{{{1, 1}, {3, 1}}}));
}

TEST(MixCandidates, AreTheOwnedPaintsThenEveryMixAsAMixedPaint) {
  const Palette owned = TwelvePaints();
  const MixingModel model(owned);
  for (const int mostPaints : {1, 2, 3}) {
    const std::vector<PaintRecord> candidates = MixCandidates(owned, mostPaints);
    const std::vector<MixRecipe> recipes = EnumerateRecipes(owned.count(), mostPaints);
    // The checks below pair candidate i with recipe i, which needs lists of equal length.
    ASSERT_EQ(candidates.size(), recipes.size());
    for (int slot = 1; slot <= owned.count(); ++slot) {
      // Slots count from 1 and the candidates from 0.
      EXPECT_EQ(candidates[static_cast<std::size_t>(slot - 1)], owned[slot]);
    }
    // The single paints fill the first owned.count() places, so the mixes start right after them.
    for (std::size_t i = static_cast<std::size_t>(owned.count()); i < candidates.size(); ++i) {
      const PaintRecord& candidate = candidates[i];
      ASSERT_TRUE(candidate.mixed());
      ASSERT_EQ(candidate.Recipe.size(), recipes[i].portions.size());
      for (std::size_t k = 0; k < candidate.Recipe.size(); ++k) {
        const Portion& portion = recipes[i].portions[k];
        // A mixed paint carries its own recipe, with the paint and its parts for each portion in
        // the order of the recipe, so it can be compared without the slots.
        EXPECT_EQ(candidate.Recipe[k], PartOf(owned[portion.paint], portion.parts));
      }
      const RgbComponents predicted = model.predict(recipes[i].portions);
      EXPECT_EQ(candidate.color(), RGB(predicted.red, predicted.green, predicted.blue));
    }
  }
  const std::vector<PaintRecord> pairs = MixCandidates(owned, 2);
  // Index 12 is the first place after the twelve single paints: slots 1 and 2 at 1:1. The last is
  // slots 11 and 12 at 5:1, the final ratio of the pairs.
  EXPECT_EQ(pairs[12].PartNumber, "1:1");
  EXPECT_EQ(pairs[12].ColorName, "Paint 900 + Paint 901");
  EXPECT_EQ(pairs.back().PartNumber, "5:1");
  EXPECT_EQ(pairs.back().ColorName, "Paint 910 + Paint 911");
  // A second call must give the same paints in the same order.
  EXPECT_EQ(MixCandidates(owned, 2), pairs);
}

}  // namespace
}  // namespace tessaro
