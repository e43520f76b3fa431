#include "stipple/perceptual_match.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>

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

constexpr double kSquaredMargin = kBoundMargin * kBoundMargin;

using Match = PerceptualMatcher::Match;

// Widens the box low..high to hold lab.
void Enclose(LabColor& low, LabColor& high, const LabColor& lab) {
  low = {std::min(low.L, lab.L), std::min(low.a, lab.a), std::min(low.b, lab.b)};
  high = {std::max(high.L, lab.L), std::max(high.a, lab.a), std::max(high.b, lab.b)};
}

// Adds match to the nearest found so far, found[0, count): nearest first and the later of
// equally near positions first, as many as found holds.
void Keep(std::span<Match> found, std::size_t& count, const Match& match) {
  const auto before = [](const Match& a, const Match& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.index > b.index);
  };
  if (count == found.size() && !before(match, found[count - 1])) return;
  if (count < found.size()) ++count;
  std::size_t at = count - 1;
  for (; at > 0 && before(match, found[at - 1]); --at) found[at] = found[at - 1];
  found[at] = match;
}

// Whether a paint of a squared lower bound is surely farther than the farthest of found, all of
// whose places are taken.
bool RuledOut(double squaredBound, std::span<const Match> found, std::size_t count) {
  if (count < found.size()) return false;
  const double farthest = found[count - 1].distance;
  return squaredBound * kSquaredMargin > farthest * farthest;
}

// A lower bound of the squared difference of a paint to the target, as close as ruling the
// paint out against found needs: the cheap bound, and where that leaves the paint in, the
// closer one. Inlined into the loops that call it for every candidate paint.
[[gnu::always_inline]] inline double PaintBound(const LabColor& target, double targetChroma,
                                                const LabColor& paint, double paintChroma,
                                                std::span<const Match> found, std::size_t count) {
  const double lightnessTerm = LightnessLowerBound(target, paint.L);
  const double bound = SquaredLowerBound(lightnessTerm, target, targetChroma, paint, paintChroma);
  if (RuledOut(bound, found, count)) return bound;
  return std::max(bound,
                  CloseSquaredBound(lightnessTerm, target, targetChroma, paint, paintChroma));
}

// Colours in runs of like colours: order lists their positions cube by cube of a coarse grid
// in Lab, and ends the end of each run in it, a run holding colours of one cube only.
struct AlikeRuns {
  std::vector<int> order;
  std::vector<std::size_t> ends;
};

AlikeRuns RunsOfAlikeColors(std::span<const LabColor> labs, std::size_t longestRun) {
  // Cubes of 5 units: L* 0..100 in 21 steps, a* and b* -130..130 (where sRGB colours lie) in 52
  // steps each; a colour outside goes to the nearest cube.
  constexpr double kCubeSide = 5;
  constexpr int kLightnessSteps = 21;
  constexpr int kSteps = 52;
  const auto step = [](double value, double lowest, int steps) {
    return std::clamp(static_cast<int>((value - lowest) / kCubeSide), 0, steps - 1);
  };
  std::vector<int> cubeOf(labs.size());
  std::vector<int> firstOfCube(kLightnessSteps * kSteps * kSteps + 1, 0);
  for (std::size_t i = 0; i < labs.size(); ++i) {
    cubeOf[i] =
        (step(labs[i].L, 0, kLightnessSteps) * kSteps + step(labs[i].a, -130, kSteps)) * kSteps +
        step(labs[i].b, -130, kSteps);
    ++firstOfCube[static_cast<std::size_t>(cubeOf[i]) + 1];
  }
  for (std::size_t cube = 1; cube < firstOfCube.size(); ++cube)
    firstOfCube[cube] += firstOfCube[cube - 1];
  AlikeRuns runs{std::vector<int>(labs.size()), {}};
  std::vector<int> next(firstOfCube.begin(), firstOfCube.end() - 1);
  for (std::size_t i = 0; i < labs.size(); ++i) {
    runs.order[static_cast<std::size_t>(next[static_cast<std::size_t>(cubeOf[i])]++)] =
        static_cast<int>(i);
  }
  for (std::size_t i = 1, start = 0; i <= labs.size(); ++i) {
    if (i == labs.size() || i - start == longestRun ||
        cubeOf[static_cast<std::size_t>(runs.order[i])] !=
            cubeOf[static_cast<std::size_t>(runs.order[start])]) {
      runs.ends.push_back(i);
      start = i;
    }
  }
  return runs;
}

std::vector<ColorValue> ColorsOf(const Palette& palette) {
  std::vector<ColorValue> colors;
  colors.reserve(static_cast<std::size_t>(palette.count()));
  for (int i = 1; i <= palette.count(); ++i) colors.push_back(palette[i].color());
  return colors;
}

}  // namespace

PerceptualMatcher::PerceptualMatcher(const Palette& palette)
    : PerceptualMatcher(std::span<const ColorValue>(ColorsOf(palette))) {}

PerceptualMatcher::PerceptualMatcher(std::span<const ColorValue> colors) {
  labs_.resize(colors.size() + 1);
  SrgbToLab(colors, std::span<LabColor>(labs_).subspan(1));
  plant({});
}

const PerceptualMatcher& PerceptualMatcher::ofPalette(const Palette& palette) {
  struct Kept {
    std::vector<ColorValue> colors;
    std::optional<PerceptualMatcher> matcher;
  };
  thread_local Kept kept;
  std::vector<ColorValue> colors = ColorsOf(palette);
  if (!kept.matcher || colors != kept.colors) {
    kept.matcher = PerceptualMatcher(std::span<const ColorValue>(colors));
    kept.colors = std::move(colors);
  }
  return *kept.matcher;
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
    Enclose(low, high, paint->lab);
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
                                      WorkerPool& pool, std::span<double> differences) const {
  assert(paints.size() == colors.distinct.placeOf.size());
  assert(differences.empty() || differences.size() == colors.labs.size());
  std::vector<int> answers(colors.labs.size());
  constexpr std::size_t kLongestRun = 64;
  const AlikeRuns runs = RunsOfAlikeColors(colors.labs, kLongestRun);
  constexpr std::size_t kRunsPerThread = 8;
  pool.forEachShare(runs.ends.size(), kRunsPerThread, [&](std::size_t begin, std::size_t end) {
    // Each run is searched in a buffer of its own: alike colours lie far apart in answers, and
    // searching into it would share its memory with other threads' searches.
    std::vector<FewSearch> searches;
    std::array<Match, kLongestRun> found;
    for (std::size_t run = begin; run < end; ++run) {
      const std::size_t first = run == 0 ? 0 : runs.ends[run - 1];
      searches.clear();
      for (std::size_t i = first; i < runs.ends[run]; ++i) {
        const auto color = static_cast<std::size_t>(runs.order[i]);
        searches.push_back({colors.labs[color], {}, std::span(found).subspan(i - first, 1)});
      }
      nearestFewOfAlike(searches, {});
      for (std::size_t i = first; i < runs.ends[run]; ++i) {
        const auto color = static_cast<std::size_t>(runs.order[i]);
        answers[color] = found[i - first].index;
        if (!differences.empty()) differences[color] = found[i - first].distance;
      }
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
  const auto usable = [&](int index) {
    return index != exclude && (skip.empty() || !skip[static_cast<std::size_t>(index)]);
  };
  // The paints found so far.
  std::size_t count = 0;
  const auto keep = [&](int index, double distance) { Keep(found, count, {index, distance}); };
  if (found.empty()) return 0;
  const bool hinted = hint > 0 && hint < static_cast<int>(labs_.size()) && usable(hint);
  if (hinted) keep(hint, DeltaE2000(target, labOf(hint)));
  const double targetChroma = Chroma(target);
  // Whether a paint whose squared bound is squaredBound is surely farther than all it would
  // have to beat.
  const auto ruledOut = [&](double squaredBound) { return RuledOut(squaredBound, found, count); };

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
      if ((hinted && paint.index == hint) || !usable(paint.index)) continue;
      const Entry candidate{PaintBound(target, targetChroma, paint.lab, paint.chroma, found, count),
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

void PerceptualMatcher::nearestFewOfAlike(std::span<FewSearch> searches,
                                          const std::vector<bool>& skip) const {
  if (searches.empty() || searches.front().found.empty()) return;
  const std::size_t wanted = searches.front().found.size();
  LabColor low = searches.front().target;
  LabColor high = low;
  double highestChroma = 0;
  for (const FewSearch& search : searches) {
    Enclose(low, high, search.target);
    highestChroma = std::max(highestChroma, Chroma(search.target));
  }

  // The paints nearest to the middle of the colours, compared with each of them: near all of
  // them, they leave every search a close farthest paint to beat from its start.
  thread_local std::vector<Match> nearMiddle;
  nearMiddle.assign(wanted, {});
  nearMiddle.resize(nearestFew({(low.L + high.L) / 2, (low.a + high.a) / 2, (low.b + high.b) / 2},
                               skip, nearMiddle, searches.front().known.index));
  double farthest = 0;  // of what any search must beat
  for (FewSearch& search : searches) {
    search.count = 0;
    if (search.known.index != 0) Keep(search.found, search.count, search.known);
    for (const Match& near : nearMiddle) {
      if (near.index == search.known.index) continue;
      Keep(search.found, search.count, {near.index, DeltaE2000(search.target, labOf(near.index))});
    }
    farthest = std::max(farthest, search.count < wanted ? std::numeric_limits<double>::infinity()
                                                        : search.found[wanted - 1].distance);
  }

  // Every other usable paint that some colour of the box may have nearer than farthest, the
  // lowest bound for the whole box first.
  struct Candidate {
    double squaredBound;
    int place;  // in the tree's order
  };
  thread_local std::vector<Candidate> candidates;
  candidates.clear();
  const auto ruledOut = [&](double squaredBound) {
    return squaredBound * kSquaredMargin > farthest * farthest;
  };
  const auto boxesBound = [&](int box) {
    const Box& b = boxes_[static_cast<std::size_t>(box)];
    return SquaredBoxesBound(low, high, highestChroma, b.low, b.high, b.highestChroma);
  };
  std::array<int, 64> stack;
  std::size_t depth = 0;
  if (!boxes_.empty() && !ruledOut(boxesBound(0))) stack[depth++] = 0;
  while (depth > 0) {
    const Box& box = boxes_[static_cast<std::size_t>(stack[--depth])];
    if (box.firstChild != 0) {
      for (const int child : {box.firstChild, box.firstChild + 1}) {
        if (!ruledOut(boxesBound(child))) stack[depth++] = child;
      }
      continue;
    }
    for (int place = box.begin; place < box.end; ++place) {
      const TreePaint& paint = paints_[static_cast<std::size_t>(place)];
      if ((!skip.empty() && skip[static_cast<std::size_t>(paint.index)]) ||
          std::any_of(nearMiddle.begin(), nearMiddle.end(),
                      [&](const Match& near) { return near.index == paint.index; })) {
        continue;
      }
      // The difference is symmetric: the bound of the box's colours to the paint.
      const double bound = SquaredBoxBound(paint.lab, paint.chroma, low, high, highestChroma);
      if (!ruledOut(bound)) candidates.push_back({bound, place});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.squaredBound < b.squaredBound; });

  for (FewSearch& search : searches) {
    const double targetChroma = Chroma(search.target);
    for (const Candidate& candidate : candidates) {
      // The others are bound higher for the whole box.
      if (RuledOut(candidate.squaredBound, search.found, search.count)) break;
      const TreePaint& paint = paints_[static_cast<std::size_t>(candidate.place)];
      if (paint.index == search.known.index ||
          RuledOut(PaintBound(search.target, targetChroma, paint.lab, paint.chroma, search.found,
                              search.count),
                   search.found, search.count)) {
        continue;
      }
      Keep(search.found, search.count, {paint.index, DeltaE2000(search.target, paint.lab)});
    }
  }
}

}  // namespace tessaro
