/*
 * Shrinks the palette by merging paints while the grid still holds its old numbers. Each removal
 * updates the palette, the counts and a table from starting to current positions together. The
 * counts must be filled before the first removal, and the grid's numbers are stale until
 * repointGrid applies the table.
 */
#include "stipple/paint_reduction.h"

#include <limits>
#include <numeric>
#include <string>

#include "stipple/color_match.h"

namespace tessaro {

PaintReduction::PaintReduction(ProgramData& data)
    : data_(data),
      startCount_(data.PaintColors.count()),
      positions_(static_cast<std::size_t>(startCount_) + 1) {
  std::iota(positions_.begin(), positions_.end(), 0);
}

void PaintReduction::CountColors() {
  auto& counts = data_.ColorCounts;
  counts.assign(static_cast<std::size_t>(data_.PaintColors.count()) + 1, 0);
  for (int row = 1; row <= data_.GridRows; ++row) {
    for (int column = 1; column <= data_.GridColumns; ++column) {
      const int paint = data_.StippleGrid(column, row).Paint;
      if (paint == 0) return;
      if (paint > 0 && paint < static_cast<int>(counts.size())) {
        ++counts[static_cast<std::size_t>(paint)];
      }
    }
  }
}

int PaintReduction::GetLowCount() const {
  std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
  int result = 0;
  for (int i = 1; i <= data_.PaintColors.count(); ++i) {
    const std::int32_t count = data_.ColorCounts[static_cast<std::size_t>(i)];
    if (count < lowest) {
      lowest = count;
      result = i;
    }
  }
  return result;
}

void PaintReduction::RemoveColor(int index) {
  const PaintRecord& removed = data_.PaintColors[index];
  RgbComponents color{removed.Red, removed.Green, removed.Blue};
  int target = 0;
  ColorMatch(data_.PaintColors, color, target, index);

  // The palette has not shrunk yet, so target is in the old numbering and the second test must
  // also see what the first one wrote: removing 2 with target 5 turns 2 into 5, then 4.
  for (int& position : positions_) {
    if (position == index) position = target;
    if (position > index) --position;
  }
  auto& counts = data_.ColorCounts;
  // Added before the erase, while both indices still name their old slots.
  counts[static_cast<std::size_t>(target)] += counts[static_cast<std::size_t>(index)];
  counts.erase(counts.begin() + index);
  data_.PaintColors.erase(index);
}

void PaintReduction::repointGrid() {
  // Paint values beyond the starting palette moved down by one with every removal.
  const int removals = startCount_ - data_.PaintColors.count();
  for (int row = 1; row <= data_.GridRows; ++row) {
    for (int column = 1; column <= data_.GridColumns; ++column) {
      std::int16_t& paint = data_.StippleGrid(column, row).Paint;
      // With 10 paints at the start and 7 left, 12 becomes 9; zero and negative values stay as
      // they are.
      if (paint > startCount_) {
        paint = static_cast<std::int16_t>(paint - removals);
      } else if (paint > 0) {
        paint = static_cast<std::int16_t>(positions_[static_cast<std::size_t>(paint)]);
      }
    }
  }
  // Starts over from the new numbering, so that another call does not apply the same moves twice.
  startCount_ = data_.PaintColors.count();
  positions_.resize(static_cast<std::size_t>(startCount_) + 1);
  std::iota(positions_.begin(), positions_.end(), 0);
}

void ReduceColors(ProgramData& data, int max, Progress& progress) {
  if (data.PaintColors.count() <= max) return;
  PaintReduction reduction(data);
  reduction.CountColors();
  // The emptiness test ends the loop for a negative max, which the count alone never reaches.
  while (data.PaintColors.count() > max && !data.PaintColors.empty()) {
    reduction.RemoveColor(reduction.GetLowCount());
    progress.caption("Number of Paints Reduced to " + std::to_string(data.PaintColors.count()) +
                     " Colors");
  }
  reduction.repointGrid();
}

}  // namespace tessaro
