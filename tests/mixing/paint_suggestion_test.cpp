/*
 * Checks which few paints are chosen to serve the stipple colours of one or more photos, alone or
 * mixed with each other. Small hand-made photos pin down the shares, the weight of each photo and
 * the rule for equal paints. For many random colours the result must match PlainGreedyChoice,
 * which makes the same step-by-step choice by brute force. The last test covers the text line that
 * shows one suggested paint.
 */
#include "mixing/paint_suggestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mixing/pigment_mix.h"
#include "mixing/recipes.h"
#include "stipple/color_difference.h"
#include "stipple/worker_threads.h"

namespace tessaro {
namespace {

// The casts keep only the low eight bits, so each component must lie in 0 to 255.
PaintRecord Paint(const char* name, RgbComponents color) {
  PaintRecord paint;
  paint.Red = static_cast<std::uint8_t>(color.red);
  paint.Green = static_cast<std::uint8_t>(color.green);
  paint.Blue = static_cast<std::uint8_t>(color.blue);
  paint.Mfg = "Test Paints";
  paint.ColorName = name;
  paint.PartNumber = "1";
  // Not zero, so that a test can tell whether the suggestion cleared the tally.
  paint.Tally = 7;
  return paint;
}

constexpr RgbComponents kRed{200, 30, 40};
constexpr RgbComponents kYellow{240, 210, 20};
constexpr RgbComponents kBlue{20, 50, 170};
constexpr RgbComponents kBlack{20, 20, 20};

// Slots count from 1 in the order of appending: red 1, blue 2, black 3, yellow 4. The test of
// equal paints needs blue to come before yellow.
Palette Offered() {
  Palette offered;
  offered.append(Paint("Red", kRed));
  offered.append(Paint("Blue", kBlue));
  offered.append(Paint("Black", kBlack));
  offered.append(Paint("Yellow", kYellow));
  return offered;
}

std::vector<ColorValue> Stipples(RgbComponents color, int count) {
  return std::vector<ColorValue>(static_cast<std::size_t>(count),
                                 RGB(color.red, color.green, color.blue));
}

// Half the stipples are yellow, a quarter blue and a quarter the green of both mixed 1:1.
std::vector<ColorValue> YellowBlueAndGreen() {
  // The green is computed by PredictMix itself, so a 1:1 mix of the two paints meets it exactly
  // and the mean difference can be 0. Of the 400 stipples 200 are yellow, 100 blue and 100 green.
  const std::array<RgbComponents, 2> paints = {kYellow, kBlue};
  const std::array<int, 2> parts = {1, 1};
  std::vector<ColorValue> stipples = Stipples(kYellow, 200);
  const std::vector<ColorValue> blue = Stipples(kBlue, 100);
  const std::vector<ColorValue> green = Stipples(PredictMix(paints, parts), 100);
  stipples.insert(stipples.end(), blue.begin(), blue.end());
  stipples.insert(stipples.end(), green.begin(), green.end());
  return stipples;
}

// Keeps the order of the suggestion, so comparing names also checks the order in which the paints
// were chosen.
std::vector<std::string> NamesOf(const PaintSuggestion& suggestion) {
  std::vector<std::string> names;
  for (const SuggestedPaint& suggested : suggestion.paints)
    names.push_back(suggested.paint.ColorName);
  return names;
}

TEST(SuggestPaints, PicksThePaintsWhoseMixCoversTheThirdColourWithTheirShares) {
  const std::vector<std::vector<ColorValue>> photos = {YellowBlueAndGreen()};
  const PaintSuggestion suggestion =
      SuggestPaints(Offered(), photos, 2, 2, WorkerPool::ofThisThread());
  // Yellow alone serves the most stipples, so it comes first; blue then serves its own quarter
  // and, mixed with yellow, the green one.
  EXPECT_EQ(NamesOf(suggestion), (std::vector<std::string>{"Yellow", "Blue"}));
  ASSERT_EQ(suggestion.paints.size(), 2u);
  // 200 of the 400 stipples are plain yellow.
  EXPECT_DOUBLE_EQ(suggestion.paints[0].alone, 0.5);
  // A stipple served by a mix counts in full for both of its paints: the green quarter appears as
  // 0.25 here and again for blue, so the shares of all paints may add up to more than 1.
  EXPECT_DOUBLE_EQ(suggestion.paints[0].inMixes, 0.25);
  EXPECT_DOUBLE_EQ(suggestion.paints[1].alone, 0.25);
  EXPECT_DOUBLE_EQ(suggestion.paints[1].inMixes, 0.25);
  EXPECT_NEAR(suggestion.meanDeltaE, 0, 1e-9);
  // The template gets the paints without the catalogue's tallies.
  EXPECT_EQ(suggestion.paints[0].paint.Tally, 0);
  EXPECT_EQ(suggestion.paints[0].paint.color(), RGB(kYellow.red, kYellow.green, kYellow.blue));
}

TEST(SuggestPaints, WithoutMixingTheGreenIsServedByTheNearestSinglePaint) {
  const std::vector<std::vector<ColorValue>> photos = {YellowBlueAndGreen()};
  const PaintSuggestion suggestion =
      SuggestPaints(Offered(), photos, 2, 1, WorkerPool::ofThisThread());
  ASSERT_EQ(suggestion.paints.size(), 2u);
  EXPECT_EQ(suggestion.paints[0].paint.ColorName, "Yellow");
  // With one paint to a recipe each stipple is served by exactly one paint, so the shares alone
  // must add up to 1. The name of the second paint is left unchecked.
  double alone = 0;
  for (const SuggestedPaint& suggested : suggestion.paints) {
    EXPECT_EQ(suggested.inMixes, 0);
    alone += suggested.alone;
  }
  EXPECT_DOUBLE_EQ(alone, 1);
  EXPECT_GT(suggestion.meanDeltaE, 1);
}

// Each photo weighs the same whatever its stipple count: a photo of 100 yellow stipples and one of
// 10 blue ones leave yellow and blue equally good, and the first offered of equal paints wins.
TEST(SuggestPaints, WeighsEveryPhotoTheSameAndTakesTheFirstOfEqualPaints) {
  // Counted by stipples, yellow would win 100 to 10. With equal weights, yellow and blue each
  // leave half the weight at the same yellow-blue distance, and blue stands earlier in Offered().
  const std::vector<std::vector<ColorValue>> photos = {Stipples(kYellow, 100), Stipples(kBlue, 10)};
  const PaintSuggestion suggestion =
      SuggestPaints(Offered(), photos, 1, 1, WorkerPool::ofThisThread());
  EXPECT_EQ(NamesOf(suggestion), (std::vector<std::string>{"Blue"}));
  ASSERT_EQ(suggestion.paints.size(), 1u);
  EXPECT_DOUBLE_EQ(suggestion.paints[0].alone, 1);
}

TEST(SuggestPaints, ChoosesNoMorePaintsThanOfferedAndNoneForNoStipples) {
  const std::vector<std::vector<ColorValue>> photos = {YellowBlueAndGreen()};
  EXPECT_EQ(SuggestPaints(Offered(), photos, 9, 3, WorkerPool::ofThisThread()).paints.size(), 4u);
  // One photo without stipples, not an empty list of photos.
  const std::vector<std::vector<ColorValue>> none = {{}};
  EXPECT_TRUE(SuggestPaints(Offered(), none, 3, 2, WorkerPool::ofThisThread()).paints.empty());
}

// The greedy choice worked out plainly: every candidate colour compared with every stipple
// colour at every step. Each stipple colour lies in a cell of its own, so the pooling changes
// nothing.
std::vector<int> PlainGreedyChoice(const Palette& offered, const std::vector<ColorValue>& stipples,
                                   int count) {
  // best holds, for each target, the smallest difference reached by the paints chosen so far and
  // their mixes. It starts at infinity so that the first paint improves on every target.
  std::vector<LabColor> targets;
  for (const ColorValue color : stipples) targets.push_back(SrgbToLab(color));
  std::vector<double> best(targets.size(), std::numeric_limits<double>::infinity());
  std::vector<std::vector<int>> ratios;
  // Two paints are enough to read off the part ratios of a pair. Both 1:2 and 2:1 are among them,
  // so the loop below can keep the earlier paint first and still try every mix.
  for (const MixRecipe& recipe : EnumerateRecipes(2, 2)) {
    if (recipe.portions.size() == 2) {
      ratios.push_back({recipe.portions[0].parts, recipe.portions[1].parts});
    }
  }
  std::vector<int> chosen;
  for (int step = 0; step < count; ++step) {
    // Slot 0 means that nothing was found. count must not exceed offered.count(), or a step finds
    // no slot left and adds 0 to the result.
    int bestSlot = 0;
    double bestSum = std::numeric_limits<double>::infinity();
    std::vector<double> bestDifferences;
    for (int slot = 1; slot <= offered.count(); ++slot) {
      if (std::find(chosen.begin(), chosen.end(), slot) != chosen.end()) continue;
      // What this slot would add: its own colour and its mixes with each paint already chosen.
      // Mixes among the earlier paints are already counted in best. With 11 ratios and 3 chosen
      // paints that makes 1 + 3 * 11 = 34 colours.
      std::vector<LabColor> brought = {SrgbToLab(offered[slot].color())};
      for (const int earlier : chosen) {
        for (const std::vector<int>& parts : ratios) {
          const std::array<RgbComponents, 2> colors = {GetRgb(offered[earlier].color()),
                                                       GetRgb(offered[slot].color())};
          brought.push_back(SrgbToLab(PredictMix(colors, parts)));
        }
      }
      std::vector<double> differences = best;
      double sum = 0;
      for (std::size_t i = 0; i < targets.size(); ++i) {
        for (const LabColor& lab : brought) {
          differences[i] = std::min(differences[i], DeltaE2000(lab, targets[i]));
        }
        sum += differences[i];
      }
      // The strict comparison keeps the lowest slot when two paints give the same sum.
      if (sum < bestSum) {
        bestSlot = slot;
        bestSum = sum;
        bestDifferences = differences;
      }
    }
    chosen.push_back(bestSlot);
    best = bestDifferences;
  }
  return chosen;
}

// The expected choice is computed from the same random colours, so the test doesn't depend on
// which numbers the library's distributions draw from the seed.
TEST(SuggestPaints, ChoosesAsAPlainGreedyChoiceOfManyColoursDoes) {
  std::mt19937 random(20270105);
  std::uniform_int_distribution<int> step(0, 9);
  std::uniform_int_distribution<int> component(0, 255);
  // Colours 28 apart in every component: each lies in a cell of its own.
  std::vector<ColorValue> stipples;
  for (int i = 0; i < 400; ++i)
    stipples.push_back(RGB(28 * step(random), 28 * step(random), 28 * step(random)));
  Palette offered;
  for (int i = 0; i < 24; ++i) {
    offered.append(Paint(("Paint " + std::to_string(i)).c_str(),
                         {component(random), component(random), component(random)}));
  }
  // 400 draws from 10 * 10 * 10 = 1000 possible colours are likely to repeat some. Each colour is
  // kept once, in the order of its first draw, and so has the same weight as the others.
  std::vector<ColorValue> distinct;
  for (const ColorValue color : stipples) {
    if (std::find(distinct.begin(), distinct.end(), color) == distinct.end())
      distinct.push_back(color);
  }
  const std::vector<std::vector<ColorValue>> photos = {distinct};
  const PaintSuggestion suggestion =
      SuggestPaints(offered, photos, 8, 2, WorkerPool::ofThisThread());
  std::vector<std::string> expected;
  // Slot s bears the name "Paint s-1" and no name occurs twice, so equal names mean equal slots.
  for (const int slot : PlainGreedyChoice(offered, distinct, 8))
    expected.push_back(offered[slot].ColorName);
  EXPECT_EQ(NamesOf(suggestion), expected);
}

TEST(SuggestionLine, ShowsBothSharesInPerCentThenThePaint) {
  const SuggestedPaint suggested{Paint("Yellow", kYellow), 0.125, 0.3};
  // Shares are fractions, shown times 100 with one decimal: 0.125 becomes 12.5 and 0.3 becomes
  // 30.0. Maker, name and part number follow; the tally of 7 doesn't appear.
  EXPECT_EQ(SuggestionLine(suggested), " 12.5% alone  30.0% in mixes  Test Paints Yellow 1");
}

}  // namespace
}  // namespace tessaro
