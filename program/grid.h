#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace tessaro {

// A two-dimensional array indexed (column, row) over 0..columns x 0..rows, both ends included,
// so that slot 0 of each dimension exists and the algorithms can count from 1.
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int columns, int rows) { reallocate(columns, rows); }

  // Discards the contents; every slot becomes T{}.
  void reallocate(int columns, int rows) {
    columns_ = columns < 0 ? -1 : columns;
    rows_ = rows < 0 ? -1 : rows;
    cells_.assign(static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(rows_ + 1),
                  T{});
  }

  int maxColumn() const { return columns_; }
  int maxRow() const { return rows_; }
  bool contains(int column, int row) const {
    return column >= 0 && row >= 0 && column <= columns_ && row <= rows_;
  }

  T& operator()(int column, int row) { return cells_[index(column, row)]; }
  const T& operator()(int column, int row) const { return cells_[index(column, row)]; }
  // The slots row by row, maxColumn() + 1 of them per row, for walks by index.
  T* data() { return cells_.data(); }
  const T* data() const { return cells_.data(); }

  bool operator==(const Grid&) const = default;

 private:
  std::size_t index(int column, int row) const {
    assert(contains(column, row));
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_ + 1) +
           static_cast<std::size_t>(column);
  }

  int columns_ = -1;
  int rows_ = -1;
  std::vector<T> cells_;
};

}  // namespace tessaro
