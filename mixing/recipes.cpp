/*
 * Turns a palette into the list of paint mixes it allows and predicts each one's colour.
 * EnumerateRecipes fixes the order of the list, and the vectors later built from it stay parallel
 * to it, so one index finds a recipe, its predicted colour and its difference. BestRecipe searches
 * that list for a target colour, while MixCandidates turns it into paint records. Both build a
 * MixingModel for the call and keep nothing afterwards.
 */
#include "mixing/recipes.h"

#include <algorithm>
#include <numeric>

#include "mixing/mixed_paint.h"
#include "stipple/color_difference.h"

namespace tessaro {

namespace {

// The parts of every recipe of count paints: each paint one part or more, at most
// kMostRecipeParts in all, with no common divisor; in lexicographic order.
std::vector<std::vector<int>> PartsOfRecipes(int count) {
  std::vector<std::vector<int>> all;
  std::vector<int> parts(static_cast<std::size_t>(count), 1);
  // Counts up like an odometer whose wheels run from 1 to kMostRecipeParts.
  while (true) {
    const int total = std::accumulate(parts.begin(), parts.end(), 0);
    // The fold starts at 0 because gcd(0, p) is p. Parts 2:4 give 2 and are dropped, being 1:2
    // again; a single paint passes only with one part.
    const int divisor =
        std::accumulate(parts.begin(), parts.end(), 0, [](int g, int p) { return std::gcd(g, p); });
    if (total <= kMostRecipeParts && divisor == 1) all.push_back(parts);
    // The last wheel turns fastest, which gives the lexicographic order: after 1:6 the last wheel
    // falls back to 1 and the first moves on, giving 2:1.
    int wheel = count - 1;
    while (wheel >= 0 && parts[static_cast<std::size_t>(wheel)] == kMostRecipeParts) {
      parts[static_cast<std::size_t>(wheel)] = 1;
      --wheel;
    }
    if (wheel < 0) return all;
    ++parts[static_cast<std::size_t>(wheel)];
  }
}

// Every choice of count slots from 1..paintCount, ascending, in lexicographic order.
std::vector<std::vector<int>> ChoicesOfPaints(int paintCount, int count) {
  std::vector<std::vector<int>> all;
  // Without this test the first choice would already name slots beyond paintCount.
  if (count > paintCount) return all;
  std::vector<int> slots(static_cast<std::size_t>(count));
  std::iota(slots.begin(), slots.end(), 1);
  while (true) {
    all.push_back(slots);
    // Finds the last position that can still rise. Position i may reach paintCount - count + 1 +
    // i, which leaves room for the larger slots after it. With 4 paints taken 2 at a time, {1, 4}
    // has its last position full, so the first rises and the choice becomes {2, 3}.
    int i = count - 1;
    while (i >= 0 && slots[static_cast<std::size_t>(i)] == paintCount - count + 1 + i) --i;
    if (i < 0) break;
    ++slots[static_cast<std::size_t>(i)];
    for (int k = i + 1; k < count; ++k) {
      slots[static_cast<std::size_t>(k)] = slots[static_cast<std::size_t>(k - 1)] + 1;
    }
  }
  return all;
}

// Appends the recipes of count paints in the order of EnumerateRecipes.
void AppendRecipes(int paintCount, int count, std::vector<MixRecipe>& recipes) {
  // Sorting starts here, so recipes of fewer paints stay in front.
  const std::size_t first = recipes.size();
  const std::vector<std::vector<int>> partsList = PartsOfRecipes(count);
  for (const std::vector<int>& slots : ChoicesOfPaints(paintCount, count)) {
    for (const std::vector<int>& parts : partsList) {
      MixRecipe recipe;
      for (std::size_t k = 0; k < slots.size(); ++k) {
        recipe.portions.push_back({slots[k], parts[k]});
      }
      recipes.push_back(std::move(recipe));
    }
  }
  // The sort must be stable: among recipes of equal total it keeps the order of the loops above,
  // by slots and then by parts.
  std::stable_sort(
      recipes.begin() + static_cast<std::ptrdiff_t>(first), recipes.end(),
      [](const MixRecipe& a, const MixRecipe& b) { return a.totalParts() < b.totalParts(); });
}

// The predicted colour of every recipe.
std::vector<RgbComponents> PredictAll(const MixingModel& model,
                                      const std::vector<MixRecipe>& recipes) {
  std::vector<RgbComponents> predicted;
  predicted.reserve(recipes.size());
  for (const MixRecipe& recipe : recipes) predicted.push_back(model.predict(recipe.portions));
  return predicted;
}

}  // namespace

int MixRecipe::totalParts() const {
  int total = 0;
  for (const Portion& portion : portions) total += portion.parts;
  return total;
}

// The list grows steeply: a pair has 11 ratios and a triple 19, so 30 paints give 30 + 4785 +
// 77140 recipes when mostPaints is 3.
std::vector<MixRecipe> EnumerateRecipes(int paintCount, int mostPaints) {
  std::vector<MixRecipe> recipes;
  for (int count = 1; count <= mostPaints; ++count) AppendRecipes(paintCount, count, recipes);
  return recipes;
}

// An empty recipe list would leave no element to return, so mostPaints must be at least 1 too.
BestMix BestRecipe(RgbComponents target, const Palette& owned, int mostPaints) {
  const std::vector<MixRecipe> recipes = EnumerateRecipes(owned.count(), mostPaints);
  const std::vector<RgbComponents> predicted = PredictAll(MixingModel(owned), recipes);
  std::vector<ColorValue> colors;
  colors.reserve(predicted.size());
  for (const RgbComponents& c : predicted) colors.push_back(RGB(c.red, c.green, c.blue));
  std::vector<LabColor> labs(colors.size());
  SrgbToLab(colors, labs);
  const LabColor targetLab = SrgbToLab(target);
  std::vector<double> differences;
  differences.reserve(labs.size());
  for (const LabColor& lab : labs) differences.push_back(DeltaE2000(targetLab, lab));
  // The first of equally near recipes.
  const auto best = static_cast<std::size_t>(
      std::min_element(differences.begin(), differences.end()) - differences.begin());
  return {recipes[best], predicted[best], differences[best]};
}

std::vector<PaintRecord> MixCandidates(const Palette& owned, int mostPaints) {
  const std::vector<MixRecipe> recipes = EnumerateRecipes(owned.count(), mostPaints);
  const std::vector<RgbComponents> predicted = PredictAll(MixingModel(owned), recipes);
  std::vector<PaintRecord> candidates;
  candidates.reserve(recipes.size());
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const std::vector<Portion>& portions = recipes[i].portions;
    // An unmixed paint keeps its whole record, and its prediction goes unused.
    if (portions.size() == 1) {
      candidates.push_back(owned[portions[0].paint]);
      continue;
    }
    std::vector<MixPart> parts;
    for (const Portion& portion : portions) {
      parts.push_back(PartOf(owned[portion.paint], portion.parts));
    }
    candidates.push_back(MixedPaint(std::move(parts), predicted[i]));
  }
  return candidates;
}

}  // namespace tessaro
