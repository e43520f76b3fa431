#include "stipple/perceptual_match.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "stipple/difference_bounds.h"
#include "stipple/worker_threads.h"

namespace tessaro {

using namespace ciede2000;

namespace {

// A bound is compared with the best difference so far after this relative margin, which covers
// the rounding of both computations: a paint is skipped only when it is surely farther.
constexpr double kBoundMargin = 1.0 - 1e-9;

// Boxes of at most this many paints are not split.
constexpr int kPaintsPerLeaf = 6;

}  // namespace

PerceptualMatcher::PerceptualMatcher(const Palette& palette) {
  std::vector<ColorValue> colors;
  for (int i = 1; i <= palette.count(); ++i) colors.push_back(palette[i].color());
  labs_.resize(colors.size() + 1);
  SrgbToLab(colors, std::span<LabColor>(labs_).subspan(1));
  plant({});
}

PerceptualMatcher PerceptualMatcher::without(const std::vector<bool>& leftOut) const {
  PerceptualMatcher fewer;
  fewer.labs_ = labs_;
  fewer.plant(leftOut);
  return fewer;
}

void PerceptualMatcher::plant(const std::vector<bool>& leftOut) {
  for (std::size_t i = 1; i < labs_.size(); ++i) {
    if (!leftOut.empty() && leftOut[i]) continue;
    paints_.push_back({labs_[i], Chroma(labs_[i]), static_cast<int>(i)});
  }
  if (paints_.empty()) return;
  boxes_.push_back({{}, {}, 0, 0, static_cast<int>(paints_.size()), 0});
  split(0);
}

// Makes the box around its paints and splits it, and its halves, while they hold many paints.
void PerceptualMatcher::split(int box) {
  const auto first = paints_.begin() + boxes_[static_cast<std::size_t>(box)].begin;
  const auto last = paints_.begin() + boxes_[static_cast<std::size_t>(box)].end;
  LabColor low = first->lab;
  LabColor high = first->lab;
  double highestChroma = 0;
  for (auto paint = first; paint != last; ++paint) {
    low = {std::min(low.L, paint->lab.L), std::min(low.a, paint->lab.a),
           std::min(low.b, paint->lab.b)};
    high = {std::max(high.L, paint->lab.L), std::max(high.a, paint->lab.a),
            std::max(high.b, paint->lab.b)};
    highestChroma = std::max(highestChroma, paint->chroma);
  }
  Box& made = boxes_[static_cast<std::size_t>(box)];
  made.low = low;
  made.high = high;
  made.highestChroma = highestChroma;
  if (last - first <= kPaintsPerLeaf) return;
  // The widest side, and the paints ordered along it up to the median.
  const std::array<double, 3> sides = {high.L - low.L, high.a - low.a, high.b - low.b};
  const std::size_t axis =
      static_cast<std::size_t>(std::max_element(sides.begin(), sides.end()) - sides.begin());
  const auto along = [axis](const TreePaint& paint) {
    return axis == 0 ? paint.lab.L : axis == 1 ? paint.lab.a : paint.lab.b;
  };
  const auto middle = first + (last - first) / 2;
  std::nth_element(first, middle, last, [&](const TreePaint& x, const TreePaint& y) {
    return along(x) < along(y) || (along(x) == along(y) && x.index < y.index);
  });
  const int begin = made.begin;
  const int end = made.end;
  const int halfway = static_cast<int>(middle - paints_.begin());
  const int firstChild = static_cast<int>(boxes_.size());
  made.firstChild = firstChild;
  boxes_.push_back({{}, {}, 0, begin, halfway, 0});
  boxes_.push_back({{}, {}, 0, halfway, end, 0});
  split(firstChild);
  split(firstChild + 1);
}

PerceptualColors PerceptualColorsOf(std::span<const ColorValue> stippleColors, WorkerPool& pool) {
  PerceptualColors colors{FindDistinctColors(stippleColors), {}};
  const std::vector<ColorValue>& distinct = colors.distinct.colors;
  colors.labs.resize(distinct.size());
  constexpr std::size_t kColorsPerThread = 1024;
  pool.forEachShare(distinct.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
    SrgbToLab(std::span<const ColorValue>(distinct).subspan(begin, end - begin),
              std::span<LabColor>(colors.labs).subspan(begin, end - begin));
  });
  return colors;
}

void PerceptualMatcher::nearestOfEach(const PerceptualColors& colors, std::span<int> paints,
                                      WorkerPool& pool) const {
  std::vector<int> answers(colors.labs.size());
  constexpr std::size_t kColorsPerThread = 512;
  pool.forEachShare(answers.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
    // Colours met one after the other are often alike, so each answer hints the next search.
    int hint = 0;
    for (std::size_t i = begin; i < end; ++i) {
      hint = nearest(colors.labs[i], {}, hint).index;
      answers[i] = hint;
    }
  });
  const std::vector<int>& placeOf = colors.distinct.placeOf;
  for (std::size_t k = 0; k < placeOf.size(); ++k) {
    paints[k] = answers[static_cast<std::size_t>(placeOf[k])];
  }
}

PerceptualMatcher::Match PerceptualMatcher::nearest(const LabColor& target,
                                                    const std::vector<bool>& skip, int hint,
                                                    int exclude) const {
  Match best;
  nearestFew(target, skip, std::span<Match>(&best, 1), hint, exclude);
  return best;
}

std::size_t PerceptualMatcher::nearestFew(const LabColor& target, const std::vector<bool>& skip,
                                          std::span<Match> found, int hint, int exclude) const {
  return search(target, skip, found, {hint, std::numeric_limits<double>::quiet_NaN()}, {}, exclude);
}

std::size_t PerceptualMatcher::nearestFewWith(const Match& known, const LabColor& target,
                                              const std::vector<bool>& skip, std::span<Match> found,
                                              std::span<const int> seeds) const {
  return search(target, skip, found, known, seeds, 0);
}

std::size_t PerceptualMatcher::search(const LabColor& target, const std::vector<bool>& skip,
                                      std::span<Match> found, Match hint,
                                      std::span<const int> seeds, int exclude) const {
  const auto usable = [&](int index) {
    return index != exclude && (skip.empty() || !skip[static_cast<std::size_t>(index)]);
  };
  // The paints found so far, nearest first and the later of equally near ones first.
  std::size_t count = 0;
  const auto keep = [&](int index, double distance) {
    const auto before = [](const Match& a, const Match& b) {
      return a.distance < b.distance || (a.distance == b.distance && a.index > b.index);
    };
    const Match match{index, distance};
    if (count == found.size() && !before(match, found[count - 1])) return;
    if (count < found.size()) ++count;
    std::size_t at = count - 1;
    for (; at > 0 && before(match, found[at - 1]); --at) found[at] = found[at - 1];
    found[at] = match;
  };
  if (found.empty()) return 0;
  const auto inPalette = [&](int index) {
    return index > 0 && index < static_cast<int>(labs_.size());
  };
  if (inPalette(hint.index) && usable(hint.index)) {
    keep(hint.index,
         std::isnan(hint.distance) ? DeltaE2000(target, labOf(hint.index)) : hint.distance);
  }
  // The seeds compared already, which the tree's leaves then pass by.
  std::array<int, 8> compared{};
  std::size_t comparedCount = 0;
  for (const int seed : seeds) {
    if (comparedCount == compared.size()) break;
    if (!inPalette(seed) || seed == hint.index || !usable(seed) ||
        std::find(compared.begin(), compared.begin() + comparedCount, seed) !=
            compared.begin() + comparedCount) {
      continue;
    }
    compared[comparedCount++] = seed;
    keep(seed, DeltaE2000(target, labOf(seed)));
  }
  const auto comparedAlready = [&](int index) {
    return index == hint.index || std::find(compared.begin(), compared.begin() + comparedCount,
                                            index) != compared.begin() + comparedCount;
  };
  const double targetChroma = Chroma(target);
  constexpr double kSquaredMargin = kBoundMargin * kBoundMargin;
  // Whether a paint whose squared bound is squaredBound is surely farther than all it would
  // have to beat.
  const auto ruledOut = [&](double squaredBound) {
    if (count < found.size()) return false;
    const double farthest = found[count - 1].distance;
    return squaredBound * kSquaredMargin > farthest * farthest;
  };

  // A depth-first search of the tree, the nearer half of a box first: a box is entered only
  // while its bound leaves room, and a paint is kept for comparing only while both of its
  // bounds do. Kept paints are compared nearest bound first, each before any box of a higher
  // bound is entered, so that the best found so far rules out as much as it can early.
  if (boxes_.empty()) return count;
  struct Entry {
    double squaredBound;
    int item;  // a box, or a paint's place in the tree's order
  };
  // The paints kept, highest bound first; one list a thread, kept from search to search.
  thread_local std::vector<Entry> kept;
  kept.clear();
  const auto compareUpTo = [&](double squaredBound) {
    while (!kept.empty() && kept.back().squaredBound <= squaredBound) {
      const Entry next = kept.back();
      kept.pop_back();
      if (ruledOut(next.squaredBound)) {
        kept.clear();  // the others are higher
        return;
      }
      const TreePaint& paint = paints_[static_cast<std::size_t>(next.item)];
      keep(paint.index, DeltaE2000(target, paint.lab));
    }
  };
  const auto boxBound = [&](int box) {
    const Box& b = boxes_[static_cast<std::size_t>(box)];
    return SquaredBoxBound(target, targetChroma, b.low, b.high, b.highestChroma);
  };
  std::array<Entry, 64> stack;
  std::size_t depth = 0;
  stack[depth++] = {boxBound(0), 0};
  while (depth > 0) {
    const Entry next = stack[--depth];
    compareUpTo(next.squaredBound);
    if (ruledOut(next.squaredBound)) continue;
    const Box& box = boxes_[static_cast<std::size_t>(next.item)];
    if (box.firstChild != 0) {
      const Entry first{boxBound(box.firstChild), box.firstChild};
      const Entry second{boxBound(box.firstChild + 1), box.firstChild + 1};
      // The farther half waits below the nearer one.
      const bool firstNearer = first.squaredBound <= second.squaredBound;
      stack[depth++] = firstNearer ? second : first;
      stack[depth++] = firstNearer ? first : second;
      continue;
    }
    for (int place = box.begin; place < box.end; ++place) {
      const TreePaint& paint = paints_[static_cast<std::size_t>(place)];
      if (comparedAlready(paint.index) || !usable(paint.index)) continue;
      const double lightnessTerm = LightnessLowerBound(target, paint.lab.L);
      const double bound =
          SquaredLowerBound(lightnessTerm, target, targetChroma, paint.lab, paint.chroma);
      if (ruledOut(bound)) continue;
      const Entry candidate{std::max(bound, CloseSquaredBound(lightnessTerm, target, targetChroma,
                                                              paint.lab, paint.chroma)),
                            place};
      if (ruledOut(candidate.squaredBound)) continue;
      const auto at = std::upper_bound(
          kept.begin(), kept.end(), candidate,
          [](const Entry& a, const Entry& b) { return a.squaredBound > b.squaredBound; });
      kept.insert(at, candidate);
    }
  }
  compareUpTo(std::numeric_limits<double>::infinity());
  return count;
}

}  // namespace tessaro
