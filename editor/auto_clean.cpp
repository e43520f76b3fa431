/*
 * Repaints stipples that share their paint with no neighbour, giving them the commonest paint
 * around them. CleanLoners walks the grid in four passes and changes the model as it goes, so
 * later passes judge what earlier ones left. CheckEditorLoner picks the candidates and
 * FindMajorityPaint tallies the 3 by 3 block. A change is made only when that tally reaches the
 * threshold, and the changes are returned in the order they were made.
 */
#include "editor/auto_clean.h"

#include <array>
#include <cstddef>

namespace tessaro {

bool CheckEditorLoner(const EditorModel& editor, int column, int row, int paint) {
  const int columns = editor.GridColumns();
  const int rows = editor.GridRows();
  const bool up = row - 1 >= 1;
  const bool down = row + 1 < rows;
  const bool left = column - 1 >= 1;
  const bool right = column + 1 < columns;
  // The grid's rows lie one after the other, column 0 included.
  const StippleCell* at = &editor.EditorPaintGrid(column, row);
  const std::ptrdiff_t stride = editor.EditorPaintGrid.maxColumn() + 1;
  // The upper right neighbour is at[1 - stride]. Nothing is checked here, so each call needs its
  // edge flags tested first.
  const auto same = [&](int dc, int dr) { return at[dr * stride + dc].Paint == paint; };
  // The neighbours clockwise from the upper left, each only where it takes part.
  if (left && up && same(-1, -1)) return false;
  if (up && same(0, -1)) return false;
  if (right && up && same(1, -1)) return false;
  if (right && same(1, 0)) return false;
  if (right && down && same(1, 1)) return false;
  if (down && same(0, 1)) return false;
  if (down && left && same(-1, 1)) return false;
  if (left && same(-1, 0)) return false;
  return true;
}

MajorityPaint FindMajorityPaint(const EditorModel& editor, int column, int row) {
  struct Entry {
    int count;
    int paint;
  };
  // Nine cells hold at most nine different paints, so the tally cannot overflow.
  std::array<Entry, 9> tally{};
  int entries = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    if (r <= 0 || r >= editor.GridRows()) continue;
    for (int k = column - 1; k <= column + 1; ++k) {
      if (k <= 0 || k >= editor.GridColumns()) continue;
      const int paint = editor.EditorPaintGrid(k, r).Paint;
      int i = 0;
      while (i < entries && tally[i].paint != paint) ++i;
      if (i == entries) tally[entries++] = {0, paint};
      ++tally[i].count;
    }
  }
  MajorityPaint majority;
  for (int i = 0; i < entries; ++i) {
    // Strictly greater, so on a tie the paint met first, from the upper left, wins.
    if (tally[i].count > majority.count) majority = {tally[i].count, tally[i].paint};
  }
  return majority;
}

std::vector<PaintChange> CleanLoners(EditorModel& editor, const std::function<void()>& afterPass) {
  std::vector<PaintChange> changes;
  const int threshold = editor.data().AutoCleanThreshold;
  // (first row, first column) of the four passes.
  constexpr std::array<std::array<int, 2>, 4> kPasses = {{{1, 1}, {1, 2}, {2, 1}, {2, 2}}};
  // Cells of one pass lie two apart and never touch, so a change cannot affect another decision in
  // that pass.
  for (const auto& [firstRow, firstColumn] : kPasses) {
    for (int row = firstRow; row <= editor.GridRows(); row += 2) {
      for (int column = firstColumn; column <= editor.GridColumns(); column += 2) {
        const std::int16_t paint = editor.EditorPaintGrid(column, row).Paint;
        if (!CheckEditorLoner(editor, column, row, paint)) continue;
        const MajorityPaint majority = FindMajorityPaint(editor, column, row);
        // The loner itself is counted as 1. With a threshold of 5, a majority of 4 changes
        // nothing.
        if (majority.count < threshold) continue;
        const auto newPaint = static_cast<std::int16_t>(majority.paint);
        editor.setPaint(column, row, newPaint);
        changes.push_back({column, row, paint, newPaint});
      }
    }
    afterPass();
  }
  return changes;
}

}  // namespace tessaro
