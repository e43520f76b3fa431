#include "stipple/perceptual_reduction.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "stipple/perceptual_match.h"

namespace tessaro {

std::int64_t StippleError(double deltaE) { return std::llround(deltaE * 1e6); }

namespace {

// The stipples of one photo colour: they share their nearest and next-nearest remaining paint.
struct ColorGroup {
  LabColor lab;
  std::int64_t stipples = 0;
  int nearest = 0;  // the paint the group's stipples have
  std::int64_t nearestError = 0;
  int runnerUp = 0;  // where they would go if their paint were removed; 0 for nowhere
  std::int64_t runnerUpError = 0;
  // What removing the group's paint would add to the total error.
  std::int64_t rise() const { return stipples * (runnerUpError - nearestError); }
};

// The removals: for every paint the rise in total error its removal would cause, kept up to date
// as groups move. Each removal touches only the groups whose nearest or next-nearest paint it
// was, so the whole reduction costs about as much as finding two paints for every colour.
class ErrorReduction {
 public:
  ErrorReduction(ProgramData& data, const std::vector<ColorValue>& stippleColors)
      : data_(data),
        matcher_(data.PaintColors),
        removed_(static_cast<std::size_t>(data.PaintColors.count()) + 1, false),
        rise_(removed_.size(), 0),
        holders_(removed_.size()),
        waiting_(removed_.size()),
        remaining_(data.PaintColors.count()) {
    groupStipples(stippleColors);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      ColorGroup& group = groups_[g];
      group.nearestError = errorOf(group, group.nearest);
      holders_[static_cast<std::size_t>(group.nearest)].push_back(static_cast<int>(g));
      findRunnerUp(static_cast<int>(g));
    }
  }

  int remaining() const { return remaining_; }

  // The paint whose removal raises the total error least; the lowest position of equal ones.
  int cheapest() const {
    int result = 0;
    for (int p = 1; p < static_cast<int>(removed_.size()); ++p) {
      if (removed_[static_cast<std::size_t>(p)]) continue;
      if (result == 0 ||
          rise_[static_cast<std::size_t>(p)] < rise_[static_cast<std::size_t>(result)]) {
        result = p;
      }
    }
    return result;
  }

  void remove(int paint) {
    const auto p = static_cast<std::size_t>(paint);
    removed_[p] = true;
    --remaining_;
    for (const int g : std::exchange(holders_[p], {})) {
      ColorGroup& group = groups_[static_cast<std::size_t>(g)];
      if (group.nearest != paint) continue;
      group.nearest = group.runnerUp;
      group.nearestError = group.runnerUpError;
      holders_[static_cast<std::size_t>(group.nearest)].push_back(g);
      findRunnerUp(g);
    }
    for (const int g : std::exchange(waiting_[p], {})) {
      ColorGroup& group = groups_[static_cast<std::size_t>(g)];
      if (group.runnerUp != paint) continue;
      rise_[static_cast<std::size_t>(group.nearest)] -= group.rise();
      findRunnerUp(g);
    }
  }

  // Rebuilds PaintColors from the remaining paints in their order and points every stipple at
  // its group's paint.
  void apply() {
    std::vector<int> newIndex(removed_.size(), 0);
    Palette kept;
    for (int p = 1; p < static_cast<int>(removed_.size()); ++p) {
      if (removed_[static_cast<std::size_t>(p)]) continue;
      kept.append(data_.PaintColors[p]);
      newIndex[static_cast<std::size_t>(p)] = kept.count();
    }
    std::size_t k = 0;
    for (int row = 1; row <= data_.GridRows; ++row) {
      for (int column = 1; column <= data_.GridColumns; ++column, ++k) {
        const ColorGroup& group = groups_[static_cast<std::size_t>(groupOfStipple_[k])];
        data_.StippleGrid(column, row).Paint =
            static_cast<std::int16_t>(newIndex[static_cast<std::size_t>(group.nearest)]);
      }
    }
    data_.PaintColors = std::move(kept);
  }

 private:
  void groupStipples(const std::vector<ColorValue>& stippleColors) {
    std::unordered_map<ColorValue, int> groupOfColor;
    std::vector<ColorValue> colors;
    std::size_t k = 0;
    for (int row = 1; row <= data_.GridRows; ++row) {
      for (int column = 1; column <= data_.GridColumns; ++column, ++k) {
        const auto [entry, added] =
            groupOfColor.emplace(stippleColors[k], static_cast<int>(groups_.size()));
        if (added) {
          groups_.push_back({});
          groups_.back().nearest = data_.StippleGrid(column, row).Paint;
          colors.push_back(stippleColors[k]);
        }
        ++groups_[static_cast<std::size_t>(entry->second)].stipples;
        groupOfStipple_.push_back(entry->second);
      }
    }
    std::vector<LabColor> labs(colors.size());
    SrgbToLab(colors, labs);
    for (std::size_t g = 0; g < groups_.size(); ++g) groups_[g].lab = labs[g];
  }

  std::int64_t errorOf(const ColorGroup& group, int paint) const {
    return StippleError(DeltaE2000(group.lab, matcher_.labOf(paint)));
  }

  // Finds the group's nearest remaining paint other than its own and adds the rise its own
  // paint's removal would now cause.
  void findRunnerUp(int g) {
    ColorGroup& group = groups_[static_cast<std::size_t>(g)];
    const auto own = static_cast<std::size_t>(group.nearest);
    removed_[own] = true;
    group.runnerUp = matcher_.nearest(group.lab, removed_).index;
    removed_[own] = false;
    if (group.runnerUp == 0) {
      // The last paint: it is never removed, so the rise is never asked for.
      group.runnerUpError = group.nearestError;
      return;
    }
    group.runnerUpError = errorOf(group, group.runnerUp);
    waiting_[static_cast<std::size_t>(group.runnerUp)].push_back(g);
    rise_[own] += group.rise();
  }

  ProgramData& data_;
  PerceptualMatcher matcher_;
  std::vector<ColorGroup> groups_;
  std::vector<int> groupOfStipple_;  // row by row
  std::vector<bool> removed_;        // by palette position
  std::vector<std::int64_t> rise_;   // by palette position
  // By palette position, the groups that had the paint as nearest (holders_) or as next-nearest
  // (waiting_) when it was last assigned; entries whose group has moved on are skipped.
  std::vector<std::vector<int>> holders_;
  std::vector<std::vector<int>> waiting_;
  int remaining_;
};

}  // namespace

void ReduceColorsByError(ProgramData& data, const std::vector<ColorValue>& stippleColors, int max,
                         Progress& progress) {
  if (data.PaintColors.count() <= max) return;
  ErrorReduction reduction(data, stippleColors);
  while (reduction.remaining() > max && reduction.remaining() > 1) {
    reduction.remove(reduction.cheapest());
    progress.caption("Number of Paints Reduced to " + std::to_string(reduction.remaining()) +
                     " Colors");
  }
  reduction.apply();
}

}  // namespace tessaro
