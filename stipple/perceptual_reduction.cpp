#include "stipple/perceptual_reduction.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "stipple/perceptual_match.h"
#include "stipple/worker_threads.h"

namespace tessaro {

std::int64_t StippleError(double deltaE) { return std::llround(deltaE * 1e6); }

namespace {

constexpr int kUnknown = -1;

// The length of a group's list of its nearest paints.
constexpr std::size_t kListLength = 4;

// The stipples of one photo colour: they share their nearest and next-nearest remaining paint.
// A removal reads all the fields together, so they are kept side by side, the list with them
// rather than in an array of its own, in two whole cache lines; the colour itself, which only
// the searches read, is kept apart.
struct alignas(64) ColorGroup {
  int nearest = 0;  // the paint the group's stipples have
  // Where they would go if their paint were removed: 0 for nowhere, kUnknown when not looked up
  // yet; then runnerUpError is a lower bound of the error there.
  int runnerUp = 0;
  std::int64_t stipples = 0;
  std::int64_t nearestError = 0;
  std::int64_t runnerUpError = 0;
  double nearestDistance = 0;  // the nearest paint's CIEDE2000 difference to the group's colour
  double runnerUpDistance = 0;
  // The group's nearest paints when last looked up, nearest first: the entries nearer than reach
  // are all the remaining paints that near.
  std::size_t listed = 0;
  double reach = 0;
  std::array<PerceptualMatcher::Match, kListLength> list;
  // What removing the group's paint would add to the total error.
  std::int64_t rise() const { return stipples * (runnerUpError - nearestError); }
};
static_assert(sizeof(ColorGroup) == 128);

// What removing a group's paint would now add to the total error, or a lower bound of it, with
// the group's paint and next-nearest paint, and what it was counted to add before.
struct Rise {
  int nearest;
  int runnerUp;
  std::int64_t rise;
  std::int64_t counted = 0;
};

// Which lists a search of next-nearest paints makes: the first of the groups, which it makes
// too, or renewed ones, whose rises are counted already.
enum class Lists { First, Renewed };

// A fixed number of items, each made in place by make() before any other use. Unlike a vector's,
// they are not all cleared first on one thread: where several threads make them, each thread is
// the first to touch the memory of the items it makes, and the page faults of a fresh block are
// shared out with the work.
template <typename T>
class MadeInPlace {
  static_assert(std::is_trivially_destructible_v<T>, "the items are never destroyed one by one");

 public:
  explicit MadeInPlace(std::size_t count)
      : count_(count), items_(std::allocator<T>().allocate(count)) {}
  ~MadeInPlace() { std::allocator<T>().deallocate(items_, count_); }
  MadeInPlace(const MadeInPlace&) = delete;
  MadeInPlace& operator=(const MadeInPlace&) = delete;

  T& make(std::size_t i) { return *std::construct_at(items_ + i); }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  std::size_t size() const { return count_; }

 private:
  std::size_t count_;
  T* items_;
};

// The removals: for every paint the rise in total error its removal would cause, kept up to date
// as groups move. Each removal touches only the groups whose nearest or next-nearest paint it
// was. Each group keeps a short list of its nearest paints, so that a new next-nearest paint is
// mostly the next entry of the list. When a list runs out, the next-nearest paint is looked up
// only once its paint could be the cheapest to remove: until then the list's reach bounds its
// error, and the paint's rise, from below.
class ErrorReduction {
 public:
  ErrorReduction(ProgramData& data, const PerceptualColors& colors,
                 std::span<const double> nearestDifferences, WorkerPool& pool)
      : data_(data),
        colors_(colors),
        nearestDifferences_(nearestDifferences),
        pool_(pool),
        matcher_(data.PaintColors),
        groups_(colors.labs.size()),
        removed_(static_cast<std::size_t>(data.PaintColors.count()) + 1, false),
        rise_(removed_.size(), 0),
        unknown_(removed_.size()),
        holders_(removed_.size()),
        waiting_(removed_.size()),
        remaining_(static_cast<std::size_t>(data.PaintColors.count())) {
    std::iota(remaining_.begin(), remaining_.end(), 1);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      holders_[static_cast<std::size_t>(paintOfColor(g))].push_back(static_cast<int>(g));
    }
    std::vector<int> byPaint;
    std::vector<std::size_t> paintEnds;
    byPaint.reserve(groups_.size());
    for (const std::vector<int>& held : holders_) {
      byPaint.insert(byPaint.end(), held.begin(), held.end());
      paintEnds.push_back(byPaint.size());
    }
    // The groups are made by the threads that search them first: no job runs only to make
    // them, and each thread is the first to touch the memory of the groups it searches.
    constexpr std::size_t kGroupsPerRun = 32;
    searchRunnersUp(byPaint, paintEnds, kGroupsPerRun, Lists::First);
  }

  int remaining() const { return static_cast<int>(remaining_.size()); }

  // The paint whose removal raises the total error least; the lowest position of equal ones.
  // Rises with groups not looked up are lower bounds: the least of all is exact only when its
  // groups are all looked up, so those are looked up until it is.
  int cheapest() {
    while (true) {
      int result = 0;
      for (const int p : remaining_) {
        if (result == 0 ||
            rise_[static_cast<std::size_t>(p)] < rise_[static_cast<std::size_t>(result)]) {
          result = p;
        }
      }
      if (result == 0 || unknown_[static_cast<std::size_t>(result)].empty()) return result;
      lookUpRunnersUp(likelyNext(result));
    }
  }

  void remove(int paint) {
    const auto p = static_cast<std::size_t>(paint);
    removed_[p] = true;
    remaining_.erase(std::lower_bound(remaining_.begin(), remaining_.end(), paint));
    // The searches look among the remaining paints alone once a fifth of those they look among
    // are gone: a new tree costs far less than the searches that pass removed paints by.
    if (remaining_.size() * 5 <= matcher_.size() * 4) {
      matcher_ = matcher_.without(removed_);
    }
    // The groups that had the paint move to their next-nearest one, and the groups that had it as
    // next-nearest lose their removal's rise; both need a new next-nearest paint.
    std::vector<int> searched;
    forEachGroupOf(std::exchange(holders_[p], {}), [&](int g, ColorGroup& group) {
      if (group.nearest != paint) return;
      group.nearest = group.runnerUp;
      group.nearestDistance = group.runnerUpDistance;
      group.nearestError = group.runnerUpError;
      holders_[static_cast<std::size_t>(group.nearest)].push_back(g);
      searched.push_back(g);
    });
    forEachGroupOf(std::exchange(waiting_[p], {}), [&](int g, ColorGroup& group) {
      if (group.runnerUp != paint) return;
      rise_[static_cast<std::size_t>(group.nearest)] -= group.rise();
      searched.push_back(g);
    });
    for (const int g : searched) {
      followList(static_cast<std::size_t>(g));
      countRunnerUp(g);
    }
  }

  // Calls visit(g, group) for each group g of the list in turn. The groups lie all over memory,
  // so each is loaded into the cache, every 64-byte line of it, a few groups ahead of its turn.
  template <typename Visit>
  void forEachGroupOf(const std::vector<int>& list, const Visit& visit) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i + kAhead < list.size()) {
        const auto* at =
            reinterpret_cast<const char*>(&groups_[static_cast<std::size_t>(list[i + kAhead])]);
        for (std::size_t offset = 0; offset < sizeof(ColorGroup); offset += 64) {
          __builtin_prefetch(at + offset);
        }
        __builtin_prefetch(at + sizeof(ColorGroup) - 1);
      }
      visit(list[i], groups_[static_cast<std::size_t>(list[i])]);
    }
  }

  // Rebuilds PaintColors from the remaining paints in their order and points every stipple at
  // its group's paint.
  void apply() {
    std::vector<int> newIndex(removed_.size(), 0);
    Palette kept;
    for (const int p : remaining_) {
      kept.append(data_.PaintColors[p]);
      newIndex[static_cast<std::size_t>(p)] = kept.count();
    }
    std::size_t k = 0;
    for (int row = 1; row <= data_.GridRows; ++row) {
      for (int column = 1; column <= data_.GridColumns; ++column, ++k) {
        const ColorGroup& group = groups_[static_cast<std::size_t>(colors_.distinct.placeOf[k])];
        data_.StippleGrid(column, row).Paint =
            static_cast<std::int16_t>(newIndex[static_cast<std::size_t>(group.nearest)]);
      }
    }
    data_.PaintColors = std::move(kept);
  }

 private:
  // The paint of the stipples of distinct colour g.
  int paintOfColor(std::size_t g) const {
    const std::size_t first = colors_.distinct.firstPosition[g];
    const auto columns = static_cast<std::size_t>(data_.GridColumns);
    const int column = 1 + static_cast<int>(first % columns);
    const int row = 1 + static_cast<int>(first / columns);
    return data_.StippleGrid(column, row).Paint;
  }

  // Makes group g of the stipples of distinct colour g, with their paint and its difference.
  ColorGroup& makeGroup(std::size_t g) {
    ColorGroup& group = groups_.make(g);
    group.stipples = colors_.distinct.occurrences[g];
    group.nearest = paintOfColor(g);
    group.nearestDistance = nearestDifferences_.empty()
                                ? DeltaE2000(colors_.labs[g], matcher_.labOf(group.nearest))
                                : nearestDifferences_[g];
    group.nearestError = StippleError(group.nearestDistance);
    return group;
  }

  // The paint cheapest by its bound, which has groups not looked up, and the next cheapest such
  // paints. Their groups are looked up together: one paint's are often too few to share out to
  // the threads, and the others would mostly be looked up a few steps later anyway. Looking up
  // more than needed only turns bounds into exact rises, so it never changes which paint goes.
  std::vector<int> likelyNext(int cheapest) const {
    constexpr std::size_t kPaintsLookedUpTogether = 12;
    std::vector<int> paints;
    for (const int p : remaining_) {
      if (p != cheapest && !unknown_[static_cast<std::size_t>(p)].empty()) {
        paints.push_back(p);
      }
    }
    const std::size_t others = std::min(kPaintsLookedUpTogether - 1, paints.size());
    std::partial_sort(paints.begin(), paints.begin() + static_cast<std::ptrdiff_t>(others),
                      paints.end(), [&](int a, int b) {
                        return rise_[static_cast<std::size_t>(a)] <
                               rise_[static_cast<std::size_t>(b)];
                      });
    paints.resize(others);
    paints.push_back(cheapest);
    return paints;
  }

  // Looks up the next-nearest paints of the groups of the paints that have not got one.
  void lookUpRunnersUp(const std::vector<int>& paints) {
    std::vector<int> unknown;
    std::vector<std::size_t> paintEnds;
    for (const int paint : paints) {
      const std::vector<int> groups = std::exchange(unknown_[static_cast<std::size_t>(paint)], {});
      unknown.insert(unknown.end(), groups.begin(), groups.end());
      paintEnds.push_back(unknown.size());
    }
    // Shorter runs than in the first search, so that the few groups are shared out evenly.
    constexpr std::size_t kGroupsPerRun = 16;
    searchRunnersUp(unknown, paintEnds, kGroupsPerRun, Lists::Renewed);
  }

  // Gives each of the groups a new list of its nearest remaining paints and from it its
  // next-nearest paint, and counts its rise (in place of the one counted before, for renewed
  // lists). groups lists the groups paint by paint, and paintEnds holds where each paint's groups
  // end in it: the groups of one paint are alike in colour and are searched together in runs of
  // at most groupsPerRun, which are shared out to the threads.
  void searchRunnersUp(std::span<const int> groups, std::span<const std::size_t> paintEnds,
                       std::size_t groupsPerRun, Lists lists) {
    struct Run {
      std::size_t first;
      std::size_t length;
    };
    std::vector<Run> runs;
    for (std::size_t start = 0; const std::size_t paintEnd : paintEnds) {
      for (; start < paintEnd; start += runs.back().length) {
        runs.push_back({start, std::min(groupsPerRun, paintEnd - start)});
      }
    }
    // The longest runs first, so that the short ones left at the end even out the threads.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.length > b.length; });
    std::vector<Rise> rises(groups.size());
    pool_.forEachShare(runs.size(), 1, [&](std::size_t begin, std::size_t end) {
      for (std::size_t run = begin; run < end; ++run) {
        renewLists(groups.subspan(runs[run].first, runs[run].length),
                   std::span(rises).subspan(runs[run].first, runs[run].length), lists);
      }
    });
    for (std::size_t i = 0; i < groups.size(); ++i) count(groups[i], rises[i]);
  }

  // Renews the lists of the groups, which are alike in colour, all in one search, and finds
  // each group's next-nearest paint on its new list and its rise, and for renewed lists the rise
  // counted before (the threads read the groups anyway, the caller would wait on their memory).
  // For the first lists it makes the groups. Reads only the removals and writes only the groups
  // and their rises, so the runs of several threads may be searched at once.
  void renewLists(std::span<const int> run, std::span<Rise> rises, Lists kind) {
    // The lists are found in a buffer of the thread's and then copied: groups alike in colour
    // lie far apart, and writing into them while searching would share their memory with
    // other threads' groups.
    thread_local std::vector<PerceptualMatcher::FewSearch> searches;
    thread_local std::vector<PerceptualMatcher::Match> lists;
    searches.clear();
    lists.assign(run.size() * kListLength, {});
    for (std::size_t i = 0; i < run.size(); ++i) {
      const auto g = static_cast<std::size_t>(run[i]);
      const ColorGroup& group = kind == Lists::First ? makeGroup(g) : groups_[g];
      // The group's own paint is among the remaining ones, at a difference known already.
      searches.push_back({colors_.labs[g],
                          {group.nearest, group.nearestDistance},
                          std::span(lists).subspan(i * kListLength, kListLength)});
    }
    matcher_.nearestFewOfAlike(searches, removed_);
    for (std::size_t i = 0; i < run.size(); ++i) {
      const auto g = static_cast<std::size_t>(run[i]);
      ColorGroup& group = groups_[g];
      const std::int64_t before = kind == Lists::Renewed ? group.rise() : 0;
      group.listed = searches[i].count;
      std::copy_n(lists.begin() + static_cast<std::ptrdiff_t>(i * kListLength), kListLength,
                  group.list.begin());
      group.reach = group.listed < kListLength ? std::numeric_limits<double>::infinity()
                                               : group.list[group.listed - 1].distance;
      if (!runnerUpFromList(group)) runnerUpBeyondList(group, colors_.labs[g]);
      rises[i] = riseOf(group);
      rises[i].counted = before;
    }
  }

  // Points the group at the first remaining paint of its list other than its own, if one is
  // nearer than the list's reach.
  bool runnerUpFromList(ColorGroup& group) const {
    for (std::size_t i = 0; i < group.listed && group.list[i].distance < group.reach; ++i) {
      const int paint = group.list[i].index;
      if (paint == group.nearest || removed_[static_cast<std::size_t>(paint)]) continue;
      group.runnerUp = paint;
      group.runnerUpDistance = group.list[i].distance;
      group.runnerUpError = StippleError(group.list[i].distance);
      return true;
    }
    return false;
  }

  // Finds the group's nearest remaining paint other than its own from its list alone; when the
  // list has none left, the paint stays unknown, at least as far as the list's reach.
  void followList(std::size_t g) {
    ColorGroup& group = groups_[g];
    if (runnerUpFromList(group)) return;
    // A list that held every paint left at the time leaves no other paint.
    if (group.reach == std::numeric_limits<double>::infinity()) {
      group.runnerUp = 0;
      group.runnerUpError = group.nearestError;
      return;
    }
    // Every remaining paint but its own is at least the reach away, and no nearer than its own.
    group.runnerUp = kUnknown;
    group.runnerUpError = std::max(StippleError(group.reach), group.nearestError);
  }

  // The next-nearest paint of a group of the colour lab whose new list has no other paint nearer
  // than its reach.
  void runnerUpBeyondList(ColorGroup& group, const LabColor& lab) const {
    if (group.reach != std::numeric_limits<double>::infinity()) {
      // Every other listed paint ties at the list's reach with paints the list could not hold,
      // such as paints of one colour under several names: the nearest of all the others decides.
      const PerceptualMatcher::Match other = matcher_.nearest(lab, removed_, 0, group.nearest);
      if (other.index != 0) {
        group.runnerUp = other.index;
        group.runnerUpDistance = other.distance;
        group.runnerUpError = StippleError(other.distance);
        return;
      }
    }
    // Without another paint the group's own is the last: it is never removed, so the rise is
    // never asked for.
    group.runnerUp = 0;
    group.runnerUpError = group.nearestError;
  }

  static Rise riseOf(const ColorGroup& group) {
    return {group.nearest, group.runnerUp, group.rise()};
  }

  // Adds the rise of group g to its paint's in place of the one counted before, and notes the
  // group where its next-nearest paint is removed or looked up.
  void count(int g, const Rise& rise) {
    rise_[static_cast<std::size_t>(rise.nearest)] -= rise.counted;
    if (rise.runnerUp == 0) return;
    if (rise.runnerUp == kUnknown) {
      unknown_[static_cast<std::size_t>(rise.nearest)].push_back(g);
    } else {
      waiting_[static_cast<std::size_t>(rise.runnerUp)].push_back(g);
    }
    rise_[static_cast<std::size_t>(rise.nearest)] += rise.rise;
  }

  void countRunnerUp(int g) { count(g, riseOf(groups_[static_cast<std::size_t>(g)])); }

  ProgramData& data_;
  const PerceptualColors& colors_;
  std::span<const double> nearestDifferences_;  // by group; empty: computed
  WorkerPool& pool_;
  PerceptualMatcher matcher_;
  MadeInPlace<ColorGroup> groups_;
  std::vector<bool> removed_;       // by palette position
  std::vector<std::int64_t> rise_;  // by palette position
  // By palette position, the groups of the paint whose next-nearest paint is not looked up.
  std::vector<std::vector<int>> unknown_;
  // By palette position, the groups that had the paint as nearest (holders_) or as next-nearest
  // (waiting_) when it was last assigned; entries whose group has moved on are skipped.
  std::vector<std::vector<int>> holders_;
  std::vector<std::vector<int>> waiting_;
  std::vector<int> remaining_;  // the palette positions not removed, in order
};

}  // namespace

void ReduceColorsByError(ProgramData& data, const PerceptualColors& colors, int max,
                         Progress& progress, WorkerPool& pool,
                         std::span<const double> nearestDifferences) {
  assert(nearestDifferences.empty() || nearestDifferences.size() == colors.labs.size());
  if (data.PaintColors.count() <= max) return;
  ErrorReduction reduction(data, colors, nearestDifferences, pool);
  while (reduction.remaining() > max && reduction.remaining() > 1) {
    reduction.remove(reduction.cheapest());
    progress.caption("Number of Paints Reduced to " + std::to_string(reduction.remaining()) +
                     " Colors");
  }
  reduction.apply();
}

}  // namespace tessaro
