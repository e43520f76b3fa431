#include "mixing/paint_suggestion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include "mixing/mixed_paint.h"
#include "mixing/pigment_mix.h"
#include "mixing/recipes.h"
#include "stipple/color_difference.h"
#include "stipple/difference_bounds.h"
#include "stipple/perceptual_match.h"

namespace tessaro {

namespace {

// A group of like stipple colours: their weighted mean colour and their weight in all.
struct Cluster {
  LabColor lab;
  double chroma = 0;
  double weight = 0;
};

// The sRGB cube is cut into cubic cells of kCellWidth values a side; a cell's colours form a
// cluster. The time of a choice grows with the clusters: at 14 three photos of 960 x 640 pixels at
// Hard are served by mixes of two in under two seconds on one processor, while finer cells (12)
// lower the mean difference of the paints chosen only from 2.99 to 2.87.
constexpr int kCellWidth = 14;
constexpr int kCellsPerSide = (255 + kCellWidth) / kCellWidth;

std::size_t CellOf(ColorValue color) {
  const RgbComponents c = GetRgb(color);
  return static_cast<std::size_t>(((c.red / kCellWidth) * kCellsPerSide + c.green / kCellWidth) *
                                      kCellsPerSide +
                                  c.blue / kCellWidth);
}

// Every distinct stipple colour of each photo with its weight (each photo weighs 1 in all, shared
// equally by its stipples) and its cell.
struct WeightedColors {
  std::vector<Cluster> colors;
  std::vector<std::size_t> cells;
};

WeightedColors WeightedColorsOf(std::span<const std::vector<ColorValue>> photos, WorkerPool& pool) {
  WeightedColors weighted;
  for (const std::vector<ColorValue>& stipples : photos) {
    if (stipples.empty()) continue;
    const PerceptualColors distinct = PerceptualColorsOf(stipples, pool);
    const double stippleWeight = 1.0 / static_cast<double>(stipples.size());
    for (std::size_t i = 0; i < distinct.labs.size(); ++i) {
      weighted.colors.push_back({distinct.labs[i], ciede2000::Chroma(distinct.labs[i]),
                                 stippleWeight * distinct.distinct.occurrences[i]});
      weighted.cells.push_back(CellOf(distinct.distinct.colors[i]));
    }
  }
  return weighted;
}

// The clusters of the colours, in the order of their cells: the cells' weighted mean colours.
std::vector<Cluster> ClustersOf(const WeightedColors& weighted) {
  std::vector<Cluster> sums(
      static_cast<std::size_t>(kCellsPerSide * kCellsPerSide * kCellsPerSide));
  for (std::size_t i = 0; i < weighted.colors.size(); ++i) {
    Cluster& sum = sums[weighted.cells[i]];
    const Cluster& color = weighted.colors[i];
    sum.lab.L += color.weight * color.lab.L;
    sum.lab.a += color.weight * color.lab.a;
    sum.lab.b += color.weight * color.lab.b;
    sum.weight += color.weight;
  }
  std::vector<Cluster> clusters;
  for (Cluster& sum : sums) {
    if (sum.weight == 0) continue;
    sum.lab = {sum.lab.L / sum.weight, sum.lab.a / sum.weight, sum.lab.b / sum.weight};
    sum.chroma = ciede2000::Chroma(sum.lab);
    clusters.push_back(sum);
  }
  return clusters;
}

double Coordinate(const LabColor& lab, int axis) {
  return axis == 0 ? lab.L : axis == 1 ? lab.a : lab.b;
}

// A box of the tree of clusters: the clusters begin..end, the box around them and their highest
// chroma; worst is the largest best difference among them, which the box's lower bound must beat.
// A box of more than a few clusters is split in two: the first half follows it, the second is at
// second (0 for a box that is not split).
struct Box {
  LabColor low;
  LabColor high;
  double highestChroma = 0;
  int begin = 0;
  int end = 0;
  int second = 0;
  double worst = 0;
};

Box BoxOf(const std::vector<Cluster>& clusters, int begin, int end) {
  Box box{clusters[static_cast<std::size_t>(begin)].lab,
          clusters[static_cast<std::size_t>(begin)].lab, 0, begin, end};
  for (int i = begin; i < end; ++i) {
    const Cluster& cluster = clusters[static_cast<std::size_t>(i)];
    box.low = {std::min(box.low.L, cluster.lab.L), std::min(box.low.a, cluster.lab.a),
               std::min(box.low.b, cluster.lab.b)};
    box.high = {std::max(box.high.L, cluster.lab.L), std::max(box.high.a, cluster.lab.a),
                std::max(box.high.b, cluster.lab.b)};
    box.highestChroma = std::max(box.highestChroma, cluster.chroma);
  }
  return box;
}

// Orders the clusters of begin..end into the tree's boxes, halving a box at the median of its
// widest side.
void Plant(std::vector<Cluster>& clusters, int begin, int end, std::vector<Box>& boxes) {
  constexpr int kLeafSize = 8;
  const std::size_t index = boxes.size();
  boxes.push_back(BoxOf(clusters, begin, end));
  if (end - begin <= kLeafSize) return;
  const Box& box = boxes[index];
  int widest = 0;
  for (int axis = 1; axis < 3; ++axis) {
    if (Coordinate(box.high, axis) - Coordinate(box.low, axis) >
        Coordinate(box.high, widest) - Coordinate(box.low, widest)) {
      widest = axis;
    }
  }
  const int middle = begin + (end - begin) / 2;
  std::nth_element(clusters.begin() + begin, clusters.begin() + middle, clusters.begin() + end,
                   [widest](const Cluster& a, const Cluster& b) {
                     return Coordinate(a.lab, widest) < Coordinate(b.lab, widest);
                   });
  Plant(clusters, begin, middle, boxes);
  boxes[index].second = static_cast<int>(boxes.size());
  Plant(clusters, middle, end, boxes);
}

// The difference a cluster has before any paint is chosen: more than any two colours differ.
constexpr double kNoPaint = 1000;

// The lower bounds may exceed the exact difference by rounding; they rule out only what lies
// beyond the limit by more than a billionth.
constexpr double kAllowance = 1 + 1e-9;

// Every cluster's CIEDE2000 difference to its nearest candidate colour so far.
class Coverage {
 public:
  explicit Coverage(std::vector<Cluster> clusters) : clusters_(std::move(clusters)) {
    Plant(clusters_, 0, static_cast<int>(clusters_.size()), boxes_);
    best_.assign(clusters_.size(), kNoPaint);
    trial_ = best_;
    for (Box& box : boxes_) box.worst = kNoPaint;
  }

  // By how much the colours would lower the weighted sum of the best differences.
  double gain(std::span<const LabColor> colors) { return lowering(colors, true); }

  // At least gain(colors), from lower bounds of CIEDE2000 alone, and far cheaper.
  double gainBound(std::span<const LabColor> colors) { return lowering(colors, false); }

  // Makes the colours candidates.
  void add(std::span<const LabColor> colors) {
    for (const LabColor& color : colors) {
      visitCloser(color, best_, true, [this](std::size_t i, double difference) {
        best_[i] = difference;
        trial_[i] = difference;
      });
    }
    // A box's halves follow it, so going backwards meets them first.
    for (std::size_t i = boxes_.size(); i-- > 0;) {
      Box& box = boxes_[i];
      box.worst =
          box.second == 0
              ? *std::max_element(best_.begin() + box.begin, best_.begin() + box.end)
              : std::max(boxes_[i + 1].worst, boxes_[static_cast<std::size_t>(box.second)].worst);
    }
  }

 private:
  // What gain (exact) or gainBound works out.
  double lowering(std::span<const LabColor> colors, bool exact) {
    touched_.clear();
    for (const LabColor& color : colors) {
      visitCloser(color, trial_, exact, [this](std::size_t i, double difference) {
        if (trial_[i] == best_[i]) touched_.push_back(i);
        trial_[i] = difference;
      });
    }
    double sum = 0;
    for (const std::size_t i : touched_) {
      sum += clusters_[i].weight * (best_[i] - trial_[i]);
      trial_[i] = best_[i];
    }
    return sum;
  }

  // Calls closer(i, difference) for each cluster i that color is nearer to than limit[i], by
  // CIEDE2000 when exact, else by a lower bound of it.
  template <typename Closer>
  void visitCloser(const LabColor& color, const std::vector<double>& limit, bool exact,
                   Closer closer) const {
    using namespace ciede2000;
    const double chroma = Chroma(color);
    std::vector<int>& open = open_;
    open.assign(1, 0);
    while (!open.empty()) {
      const Box& box = boxes_[static_cast<std::size_t>(open.back())];
      open.pop_back();
      const double reach = box.worst * kAllowance;
      if (SquaredBoxBound(color, chroma, box.low, box.high, box.highestChroma) >= reach * reach) {
        continue;
      }
      if (box.second != 0) {
        open.push_back(box.second);
        open.push_back(static_cast<int>(&box - boxes_.data()) + 1);
        continue;
      }
      for (int k = box.begin; k < box.end; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const Cluster& cluster = clusters_[i];
        const double most = limit[i] * kAllowance;
        const double lightness = LightnessLowerBound(color, cluster.lab.L);
        if (lightness >= most || SquaredLowerBound(lightness, color, chroma, cluster.lab,
                                                   cluster.chroma) >= most * most) {
          continue;
        }
        const double close =
            CloseSquaredBound(lightness, color, chroma, cluster.lab, cluster.chroma);
        if (close >= most * most) continue;
        const double difference = exact ? DeltaE2000(color, cluster.lab) : std::sqrt(close);
        if (difference < limit[i]) closer(i, difference);
      }
    }
  }

  std::vector<Cluster> clusters_;  // in the order of the tree's boxes
  std::vector<Box> boxes_;         // the whole tree's first
  mutable std::vector<int> open_;  // the boxes a search has yet to enter
  std::vector<double> best_;
  std::vector<double> trial_;  // equal to best_ between calls
  std::vector<std::size_t> touched_;
};

// The parts of every recipe of exactly paints paints, in the order of EnumerateRecipes.
std::vector<std::vector<int>> MixRatios(int paints) {
  std::vector<std::vector<int>> ratios;
  for (const MixRecipe& recipe : EnumerateRecipes(paints, paints)) {
    if (static_cast<int>(recipe.portions.size()) != paints) continue;
    std::vector<int>& parts = ratios.emplace_back();
    for (const Portion& portion : recipe.portions) parts.push_back(portion.parts);
  }
  return ratios;
}

std::vector<LabColor> LabsOf(std::span<const ColorValue> colors) {
  std::vector<LabColor> labs(colors.size());
  SrgbToLab(colors, labs);
  return labs;
}

// The greedy choice: the colours each offered paint would bring as the next one, kept from step
// to step and grown by its mixes with each paint chosen.
class GreedyChoice {
 public:
  GreedyChoice(const Palette& offered, int mostPaints, Coverage& coverage)
      : offered_(offered),
        model_(offered),
        mostPaints_(mostPaints),
        pairs_(MixRatios(2)),
        triples_(MixRatios(3)),
        coverage_(coverage),
        brought_(static_cast<std::size_t>(offered.count()) + 1),
        taken_(brought_.size(), false),
        bound_(brought_.size(), std::numeric_limits<double>::infinity()) {
    std::vector<ColorValue> colors;
    for (int slot = 1; slot <= offered.count(); ++slot) colors.push_back(offered[slot].color());
    const std::vector<LabColor> labs = LabsOf(colors);
    for (std::size_t i = 0; i < labs.size(); ++i) brought_[i + 1].push_back(labs[i]);
  }

  // Adds the offered paint that lowers the clusters' differences most; returns its slot. A paint's
  // gain can only have fallen since it was last worked out, except by the mixes it got since, so
  // the gain then plus the gain of those mixes now bounds it from above. The paints are worked out
  // in the order of their bounds, highest first, until no bound left can match the best gain.
  int chooseNext() {
    std::vector<bool> worked(taken_);
    int best = 0;
    double bestGain = -1;
    while (true) {
      const int next = highestBound(worked);
      if (next == 0 || bound_[static_cast<std::size_t>(next)] * kAllowance < bestGain) break;
      worked[static_cast<std::size_t>(next)] = true;
      const std::vector<LabColor>& colors = brought_[static_cast<std::size_t>(next)];
      // The bound from lower bounds of the differences rules most paints out cheaply.
      bound_[static_cast<std::size_t>(next)] = coverage_.gainBound(colors);
      if (bound_[static_cast<std::size_t>(next)] * kAllowance < bestGain) continue;
      const double gain = coverage_.gain(colors);
      bound_[static_cast<std::size_t>(next)] = gain;
      // Of equal gains the first offered paint wins.
      if (gain > bestGain || (gain == bestGain && next < best)) {
        best = next;
        bestGain = gain;
      }
    }
    coverage_.add(brought_[static_cast<std::size_t>(best)]);
    taken_[static_cast<std::size_t>(best)] = true;
    bringMixesWith(best);
    chosen_.push_back(best);
    return best;
  }

 private:
  // The paint not yet worked out with the highest bound, the first of equal ones; 0 for none.
  int highestBound(const std::vector<bool>& worked) const {
    int highest = 0;
    for (int slot = 1; slot <= offered_.count(); ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      if (!worked[s] && (highest == 0 || bound_[s] > bound_[static_cast<std::size_t>(highest)])) {
        highest = slot;
      }
    }
    return highest;
  }

  // Adds to what every paint not chosen would bring its mixes with chosen, and with mostPaints
  // 3 its mixes with chosen and each paint chosen before.
  void bringMixesWith(int chosen) {
    if (mostPaints_ < 2) return;
    for (int slot = 1; slot <= offered_.count(); ++slot) {
      if (taken_[static_cast<std::size_t>(slot)]) continue;
      std::vector<ColorValue> mixes;
      const auto predict = [&](std::vector<Portion> portions) {
        const RgbComponents c = model_.predict(portions);
        mixes.push_back(RGB(c.red, c.green, c.blue));
      };
      for (const std::vector<int>& parts : pairs_) predict({{chosen, parts[0]}, {slot, parts[1]}});
      if (mostPaints_ == 3) {
        for (const int earlier : chosen_) {
          for (const std::vector<int>& parts : triples_) {
            predict({{earlier, parts[0]}, {chosen, parts[1]}, {slot, parts[2]}});
          }
        }
      }
      const std::vector<LabColor> labs = LabsOf(mixes);
      bound_[static_cast<std::size_t>(slot)] += coverage_.gainBound(labs);
      std::vector<LabColor>& brought = brought_[static_cast<std::size_t>(slot)];
      brought.insert(brought.end(), labs.begin(), labs.end());
    }
  }

  const Palette& offered_;
  MixingModel model_;
  int mostPaints_;
  std::vector<std::vector<int>> pairs_;
  std::vector<std::vector<int>> triples_;
  Coverage& coverage_;
  std::vector<std::vector<LabColor>> brought_;  // by offered slot
  std::vector<bool> taken_;
  std::vector<double> bound_;  // the most each paint's gain can be, by offered slot
  std::vector<int> chosen_;
};

// Serves every colour by its nearest recipe of the chosen paints and adds up the shares.
void ShareOut(const std::vector<Cluster>& colors, int mostPaints, PaintSuggestion& suggestion) {
  Palette chosen;
  for (const SuggestedPaint& suggested : suggestion.paints) chosen.append(suggested.paint);
  const std::vector<MixRecipe> recipes = EnumerateRecipes(chosen.count(), mostPaints);
  const std::vector<PaintRecord> candidates = MixCandidates(chosen, mostPaints);
  // Of equally near colours the matcher takes the highest position; the candidates go in
  // backwards, so that the first recipe (fewer paints, fewer parts) wins a tie, as in BestRecipe.
  Palette backwards;
  for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) {
    backwards.append(*candidate);
  }
  const PerceptualMatcher matcher(backwards);
  double total = 0;
  double differences = 0;
  for (const Cluster& color : colors) {
    const PerceptualMatcher::Match match = matcher.nearest(color.lab);
    const MixRecipe& recipe = recipes[recipes.size() - static_cast<std::size_t>(match.index)];
    total += color.weight;
    differences += color.weight * match.distance;
    for (const Portion& portion : recipe.portions) {
      SuggestedPaint& paint = suggestion.paints[static_cast<std::size_t>(portion.paint) - 1];
      (recipe.portions.size() == 1 ? paint.alone : paint.inMixes) += color.weight;
    }
  }
  if (total == 0) return;
  suggestion.meanDeltaE = differences / total;
  for (SuggestedPaint& paint : suggestion.paints) {
    paint.alone /= total;
    paint.inMixes /= total;
  }
}

}  // namespace

PaintSuggestion SuggestPaints(const Palette& offered,
                              std::span<const std::vector<ColorValue>> photos, int count,
                              int mostPaints, WorkerPool& pool) {
  const WeightedColors weighted = WeightedColorsOf(photos, pool);
  PaintSuggestion suggestion;
  if (weighted.colors.empty()) return suggestion;
  Coverage coverage(ClustersOf(weighted));
  GreedyChoice choice(offered, mostPaints, coverage);
  const int paints = std::min(count, offered.count());
  if (paints <= 0) return suggestion;
  for (int step = 0; step < paints; ++step) {
    PaintRecord paint = offered[choice.chooseNext()];
    paint.Tally = 0;
    suggestion.paints.push_back({paint});
  }
  ShareOut(weighted.colors, mostPaints, suggestion);
  return suggestion;
}

std::string SuggestionLine(const SuggestedPaint& suggested) {
  char shares[48];
  std::snprintf(shares, sizeof shares, "%5.1f%% alone %5.1f%% in mixes  ", 100 * suggested.alone,
                100 * suggested.inMixes);
  return shares + RecipeText(suggested.paint);
}

}  // namespace tessaro
