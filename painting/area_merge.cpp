/*
 * Repaints areas of a stipple grid that are smaller than a given number of stipples in the paint
 * of a neighbouring area, and counts areas for advice on doing so. An area is a set of stipples of
 * one paint joined along their edges. SmallAreaMerger labels the areas, merges them from the
 * smallest size upwards and writes the grid only at the end. The functions after it apply it to a
 * program's data, try it on a copy to word the advice, and renumber the palette when a merge has
 * left paints unused.
 */
#include "painting/area_merge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stipple/stipple_render.h"

namespace tessaro {

namespace {

// The merge over the grid's stipples numbered in row-major order from 0. Groups are union-find
// sets; a group's paint, size and, while it is small, its member list live at its root.
class SmallAreaMerger {
 public:
  // colors_ has an entry for index 0 too, so that paint numbers index it directly. queue_ gets one
  // slot for each size from 0 to minimumArea - 1, and slot 0 stays empty.
  SmallAreaMerger(Grid<StippleCell>& grid, int columns, int rows, const Palette& paints,
                  int minimumArea)
      : grid_(grid), columns_(columns), rows_(rows), minimumArea_(minimumArea) {
    colors_.reserve(static_cast<std::size_t>(paints.count()) + 1);
    for (int p = 0; p <= paints.count(); ++p) colors_.push_back(paints[p]);
    const std::size_t stipples = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    stipplePaint_.resize(stipples);
    groupPaint_.resize(stipples);
    parent_.resize(stipples);
    size_.assign(stipples, 1);
    head_.assign(stipples, kNone);
    tail_.assign(stipples, kNone);
    next_.assign(stipples, kNone);
    queue_.resize(static_cast<std::size_t>(minimumArea));
  }

  std::int32_t run() {
    LabelGroups();
    QueueSmallGroups();
    for (int size = 1; size < minimumArea_; ++size) {
      // Merges only ever queue groups larger than the one merged, never into this queue.
      const std::vector<QueuedGroup>& queue = queue_[static_cast<std::size_t>(size)];
      for (const QueuedGroup& queued : queue) {
        // Entries are not removed when a group changes, so stale ones are skipped here: the group
        // has been absorbed and is no longer a root, or it has grown and its size differs. A group
        // that grew but is still small has a newer entry in a later queue.
        if (find(queued.root) == queued.root && size_[at(queued.root)] == queued.size) {
          MergeIntoNearestNeighbour(queued.root);
        }
      }
    }
    return Repaint();
  }

  // Counts one area for each root. It only labels the stipples, so the grid is left unchanged and
  // no member lists are needed.
  StippleAreaCount count() {
    LabelGroups();
    StippleAreaCount counted;
    for (int s = 0; s < static_cast<int>(parent_.size()); ++s) {
      if (!inGroup(s) || find(s) != s) continue;
      ++counted.areas;
      if (size_[at(s)] == 1) ++counted.singleStipples;
    }
    return counted;
  }

 private:
  static constexpr int kNone = -1;
  struct QueuedGroup {
    int root;
    int size;
  };

  static std::size_t at(int stipple) { return static_cast<std::size_t>(stipple); }
  // Stipples count from 0 but the grid from 1: with 10 columns, stipple 23 is column 4, row 3.
  StippleCell& cell(int stipple) { return grid_(stipple % columns_ + 1, stipple / columns_ + 1); }
  bool inGroup(int stipple) const { return stipplePaint_[at(stipple)] != 0; }

  int find(int stipple) {
    while (parent_[at(stipple)] != stipple) {
      // Points a stipple at its grandparent on the way up, which shortens the path for later
      // searches.
      parent_[at(stipple)] = parent_[at(parent_[at(stipple)])];
      stipple = parent_[at(stipple)];
    }
    return stipple;
  }

  // Joins the groups of roots a and b and returns the new root; while the joined group is small
  // its member list is a's members followed by b's.
  int join(int a, int b) {
    // The larger group's root stays the root, which keeps the trees shallow; for equal sizes it is
    // a's. The caller has to use the returned root, since either may be chosen.
    const int root = size_[at(a)] >= size_[at(b)] ? a : b;
    const int other = root == a ? b : a;
    const int joined = size_[at(a)] + size_[at(b)];
    // A joined group that is no longer small is never walked again, so its list is left as it is.
    // If the result is small, both parts were small and have lists.
    if (listed_ && joined < minimumArea_) {
      // This link has to be made before the heads are changed: when b is the root, the next line
      // overwrites the head of b's list.
      next_[at(tail_[at(a)])] = head_[at(b)];
      head_[at(root)] = head_[at(a)];
      tail_[at(root)] = tail_[at(b)];
    }
    parent_[at(other)] = root;
    size_[at(root)] = joined;
    return root;
  }

  // Must run first, and once per object, because the group sizes are set to 1 only in the
  // constructor. Cells whose paint is outside the palette get 0 and belong to no group: they
  // neither merge nor count as neighbours.
  void LabelGroups() {
    const int paintCount = static_cast<int>(colors_.size()) - 1;
    for (int s = 0; s < static_cast<int>(parent_.size()); ++s) {
      const int paint = cell(s).Paint;
      stipplePaint_[at(s)] = paint >= 1 && paint <= paintCount ? paint : 0;
      groupPaint_[at(s)] = stipplePaint_[at(s)];
      parent_[at(s)] = s;
    }
    for (int s = 0; s < static_cast<int>(parent_.size()); ++s) {
      if (!inGroup(s)) continue;
      const int paint = stipplePaint_[at(s)];
      // Looking right and down is enough, since the left and upper edges were handled from the
      // other side. The column test keeps the last stipple of a row from joining the first of the
      // next.
      if (s % columns_ + 1 < columns_ && stipplePaint_[at(s + 1)] == paint) joinGroupsOf(s, s + 1);
      if (s / columns_ + 1 < rows_ && stipplePaint_[at(s + columns_)] == paint) {
        joinGroupsOf(s, s + columns_);
      }
    }
  }

  void joinGroupsOf(int a, int b) {
    const int rootA = find(a);
    const int rootB = find(b);
    if (rootA != rootB) join(rootA, rootB);
  }

  // Member lists in row-major order for the small groups, and the queue of each size in the
  // row-major order of the groups' first stipples.
  void QueueSmallGroups() {
    // From here on join() maintains the lists; while the groups were being labelled there were
    // none to link.
    listed_ = true;
    for (int s = 0; s < static_cast<int>(parent_.size()); ++s) {
      if (!inGroup(s)) continue;
      const int root = find(s);
      if (size_[at(root)] >= minimumArea_) continue;
      if (head_[at(root)] == kNone) {
        head_[at(root)] = s;
        queue_[at(size_[at(root)])].push_back({root, size_[at(root)]});
      } else {
        next_[at(tail_[at(root)])] = s;
      }
      tail_[at(root)] = s;
    }
  }

  int distance(int paintA, int paintB) const {
    const PaintRecord& a = colors_[at(paintA)];
    const PaintRecord& b = colors_[at(paintB)];
    const int red = a.Red - b.Red;
    const int green = a.Green - b.Green;
    const int blue = a.Blue - b.Blue;
    return red * red + green * green + blue * blue;
  }

  // The roots of the groups that touch the group of root along an edge, each once.
  void CollectNeighbours(int root) {
    neighbours_.clear();
    // Walks the member list, so root must be that of a small group.
    for (int member = head_[at(root)]; member != kNone; member = next_[at(member)]) {
      const int column = member % columns_;
      const int row = member / columns_;
      const int touching[] = {row > 0 ? member - columns_ : kNone, column > 0 ? member - 1 : kNone,
                              column + 1 < columns_ ? member + 1 : kNone,
                              row + 1 < rows_ ? member + columns_ : kNone};
      for (const int stipple : touching) {
        if (stipple == kNone || !inGroup(stipple)) continue;
        const int neighbour = find(stipple);
        if (neighbour == root) continue;
        bool listed = false;
        for (const int known : neighbours_) listed |= known == neighbour;
        if (!listed) neighbours_.push_back(neighbour);
      }
    }
  }

  // Nearest paint first, then the larger group, then the lower paint index.
  bool nearer(int paint, int candidate, int best) const {
    const int candidateDistance = distance(paint, groupPaint_[at(candidate)]);
    const int bestDistance = distance(paint, groupPaint_[at(best)]);
    if (candidateDistance != bestDistance) return candidateDistance < bestDistance;
    if (size_[at(candidate)] != size_[at(best)]) return size_[at(candidate)] > size_[at(best)];
    return groupPaint_[at(candidate)] < groupPaint_[at(best)];
  }

  void MergeIntoNearestNeighbour(int root) {
    CollectNeighbours(root);
    // A group with no neighbour, such as a paint that fills the whole grid or is enclosed by cells
    // without paint, stays as it is however small.
    if (neighbours_.empty()) return;
    const int paint = groupPaint_[at(root)];
    int best = neighbours_.front();
    for (const int neighbour : neighbours_) {
      if (nearer(paint, neighbour, best)) best = neighbour;
    }
    const int newPaint = groupPaint_[at(best)];
    int merged = root;
    // Takes in all touching groups of the new paint, because the repainted group connects them.
    // This keeps the rule that two groups of the same paint never touch.
    for (const int neighbour : neighbours_) {
      if (groupPaint_[at(neighbour)] == newPaint) merged = join(merged, neighbour);
    }
    // The root may be the repainted group's own or that of a neighbour, so the paint is set again
    // after the joins.
    groupPaint_[at(merged)] = newPaint;
    const int size = size_[at(merged)];
    // The merged group is larger than the one being handled, so run() has not reached its queue
    // yet. With a minimum of 4, two single stipples become a group of 2 and wait in the next
    // queue.
    if (size < minimumArea_) queue_[at(size)].push_back({merged, size});
  }

  std::int32_t Repaint() {
    std::int32_t changed = 0;
    for (int s = 0; s < static_cast<int>(parent_.size()); ++s) {
      if (!inGroup(s)) continue;
      const int paint = groupPaint_[at(find(s))];
      // Compares with the paint before the merge, so a stipple that changed paint and then changed
      // back is not counted.
      if (paint == stipplePaint_[at(s)]) continue;
      cell(s).Paint = static_cast<std::int16_t>(paint);
      ++changed;
    }
    return changed;
  }

  Grid<StippleCell>& grid_;
  const int columns_;
  const int rows_;
  const int minimumArea_;
  std::vector<PaintRecord> colors_;
  std::vector<int> stipplePaint_;  // each stipple's paint before the merge; 0 outside any group
  std::vector<int> groupPaint_;    // at a root: the group's paint
  std::vector<int> parent_;
  std::vector<int> size_;  // at a root: the group's stipple count
  std::vector<int> head_;  // at the root of a small group: its first member
  std::vector<int> tail_;  // at the root of a small group: its last member
  std::vector<int> next_;  // the member after a stipple in its small group's list
  std::vector<std::vector<QueuedGroup>> queue_;  // by size: small groups waiting to be merged
  std::vector<int> neighbours_;
  bool listed_ = false;  // the small groups' member lists are built
};

}  // namespace

std::int32_t MergeSmallAreas(Grid<StippleCell>& grid, int columns, int rows, const Palette& paints,
                             int minimumArea) {
  // A group has at least one stipple, so below 2 nothing could be too small.
  if (minimumArea < 2 || columns < 1 || rows < 1) return 0;
  return SmallAreaMerger(grid, columns, rows, paints, minimumArea).run();
}

StippleAreaCount CountStippleAreas(Grid<StippleCell>& grid, int columns, int rows,
                                   const Palette& paints) {
  if (columns < 1 || rows < 1) return {};
  // With a minimum of 1 no group is small, which is all that counting needs.
  return SmallAreaMerger(grid, columns, rows, paints, 1).count();
}

// Tries the merge on a copy of the grid, so data keeps its stipples. There is no advice when the
// share of single stipples is within the limit.
std::optional<MergeAdvice> AdviseMerge(const ProgramData& data) {
  Grid<StippleCell> grid = data.StippleGrid;
  MergeAdvice advice;
  advice.before = CountStippleAreas(grid, data.GridColumns, data.GridRows, data.PaintColors);
  // Multiplying instead of dividing needs no case for an empty grid: 0 <= 0 gives no advice.
  if (advice.before.singleStipples * 100 <= kSpeckShareAllowed * advice.before.areas) {
    return std::nullopt;
  }
  MergeSmallAreas(grid, data.GridColumns, data.GridRows, data.PaintColors, kAdvisedMinimumArea);
  advice.after = CountStippleAreas(grid, data.GridColumns, data.GridRows, data.PaintColors);
  return advice;
}

std::string MergeAdviceText(const MergeAdvice& advice) {
  // 37 single stipples of 90 areas are 41.1 %, shown as 41; the lower bound of 1 avoids dividing
  // by zero areas.
  const int share = static_cast<int>(
      std::lround(100.0 * advice.before.singleStipples / std::max(advice.before.areas, 1)));
  const int after = advice.after.areas;
  return std::to_string(advice.before.singleStipples) + " of the " +
         std::to_string(advice.before.areas) + " areas (" + std::to_string(share) +
         " %) are single stipples; \"Merge Areas Smaller Than " +
         std::to_string(kAdvisedMinimumArea) + "\" would leave " + std::to_string(after) +
         (after == 1 ? " area, " : " areas, ") + std::to_string(advice.before.areas - after) +
         " fewer.";
}

// Keeps the order of the paints that remain and closes the gaps: if paint 2 of 4 is unused, 3
// becomes 2 and 4 becomes 3. Cells whose paint is outside the palette are not changed.
void DropUnusedPaints(Grid<StippleCell>& grid, int columns, int rows, Palette& paints) {
  std::vector<bool> used(static_cast<std::size_t>(paints.count()) + 1, false);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const int paint = grid(column, row).Paint;
      if (paint >= 1 && paint <= paints.count()) used[static_cast<std::size_t>(paint)] = true;
    }
  }
  Palette kept;
  std::vector<std::int16_t> renumbered(used.size(), 0);
  for (int paint = 1; paint <= paints.count(); ++paint) {
    if (!used[static_cast<std::size_t>(paint)]) continue;
    kept.append(paints[paint]);
    renumbered[static_cast<std::size_t>(paint)] = static_cast<std::int16_t>(kept.count());
  }
  // No paint was dropped, so the numbers are already right.
  if (kept.count() == paints.count()) return;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      StippleCell& stipple = grid(column, row);
      if (stipple.Paint >= 1 && stipple.Paint <= paints.count()) {
        stipple.Paint = renumbered[static_cast<std::size_t>(stipple.Paint)];
      }
    }
  }
  // Replaced last, because the loop above still tests cells against the old count.
  paints = std::move(kept);
}

void MergeSmallAreasBeforePainting(ProgramData& data, Progress& progress) {
  if (data.minimumArea < 2) return;
  progress.caption("Merging Areas Smaller Than " + std::to_string(data.minimumArea) + " Stipples");
  // When no stipple changed, the palette keeps even paints that were unused before, and nothing is
  // redrawn.
  if (MergeSmallAreas(data.StippleGrid, data.GridColumns, data.GridRows, data.PaintColors,
                      data.minimumArea) == 0) {
    return;
  }
  // Grid and palette are renumbered together before the picture is drawn from them.
  DropUnusedPaints(data.StippleGrid, data.GridColumns, data.GridRows, data.PaintColors);
  DrawStipplePicture(data, progress);
}

}  // namespace tessaro
