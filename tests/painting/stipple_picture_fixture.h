#pragma once

// Builds stipple pictures by hand for the painting tests and benchmarks: the program data a
// conversion run leaves behind, drawn with DrawStipplePicture.

#include <random>
#include <string>
#include <vector>

#include "program/program_data.h"
#include "program/progress.h"
#include "stipple/stipple_render.h"

namespace tessaro::testing {

// Paint indices of a stipple grid, rows[row - 1][column - 1]; 0 = no paint.
using PaintRows = std::vector<std::vector<int>>;

// Rows written as digit strings, one digit per stipple: {"112", "122"}.
inline PaintRows DigitRows(const std::vector<std::string>& rows) {
  PaintRows paints;
  for (const std::string& row : rows) {
    std::vector<int>& line = paints.emplace_back();
    for (char digit : row) line.push_back(digit - '0');
  }
  return paints;
}

// A palette of count paints with distinct, non-black colours, named "Maker" "Paint <n>".
inline Palette TestPalette(int count) {
  Palette palette;
  for (int n = 1; n <= count; ++n) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(20 * n % 256);
    paint.Green = static_cast<std::uint8_t>(255 - 30 * n % 256);
    paint.Blue = static_cast<std::uint8_t>(50 + 70 * n % 200);
    paint.Mfg = "Maker";
    paint.ColorName = "Paint " + std::to_string(n);
    palette.append(paint);
  }
  return palette;
}

// Fills data as a conversion run leaves it (grid, palette, canvases, unmarked CellGrid, zeroed
// PixelPaintMap) and draws the stipple picture.
inline void SetUpStipplePicture(ProgramData& data, int stippleSize, const PaintRows& paints,
                                const Palette& palette) {
  data.StippleSize = stippleSize;
  data.HalfStippleSize = stippleSize / 2;
  data.GridRows = static_cast<int>(paints.size());
  data.GridColumns = paints.empty() ? 0 : static_cast<int>(paints.front().size());
  data.PaintColors = palette;
  data.PhotoName = "photo";
  data.StippleGrid.reallocate(data.GridColumns, data.GridRows);
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      StippleCell& stipple = data.StippleGrid(column, row);
      stipple.Paint = static_cast<std::int16_t>(paints[row - 1][column - 1]);
      stipple.X = static_cast<std::int16_t>((column - 1) * stippleSize + 1 + stippleSize / 2);
      stipple.Y = static_cast<std::int16_t>((row - 1) * stippleSize + 1 + stippleSize / 2);
    }
  }
  data.WorkWidth = data.GridColumns * stippleSize;
  data.WorkHeight = data.GridRows * stippleSize;
  data.WorkFrame.resize(data.WorkWidth, data.WorkHeight, kBlack);
  data.PixelPaintMap.reallocate(data.WorkWidth, data.WorkHeight);
  data.CellGrid.reallocate(data.GridColumns, data.GridRows);
  data.CellList.assign(1, CellRecord{});
  data.CellTotal = 0;
  SilentProgress silent;
  DrawStipplePicture(data, silent);
}

// A random grid in which neighbouring stipples often share a paint, so that areas of many sizes
// form: each stipple repeats its left or upper neighbour's paint with the given chance.
inline PaintRows RandomPaintRows(std::mt19937& random, int columns, int rows, int paintCount,
                                 double repeatChance) {
  std::uniform_int_distribution<int> anyPaint(1, paintCount);
  std::bernoulli_distribution repeat(repeatChance);
  std::bernoulli_distribution fromLeft(0.5);
  PaintRows paints(static_cast<std::size_t>(rows), std::vector<int>(columns));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int& paint = paints[row][column];
      paint = anyPaint(random);
      if (!repeat(random)) continue;
      if (column > 0 && (row == 0 || fromLeft(random)))
        paint = paints[row][column - 1];
      else if (row > 0)
        paint = paints[row - 1][column];
    }
  }
  return paints;
}

// The layout of one round of a differential test: the stipple size cycles through 4, 6 and 8,
// the grid's size and the paint count are drawn up to the given limits.
struct RandomRound {
  int stippleSize;
  int columns;
  int rows;
  int paintCount;
};

inline RandomRound DrawRandomRound(std::mt19937& random, int round, int maxColumns, int maxRows,
                                   int maxPaints) {
  const auto upTo = [&](int limit) { return 1 + static_cast<int>(random() % limit); };
  const int columns = upTo(maxColumns);
  const int rows = upTo(maxRows);
  return {4 + 2 * (round % 3), columns, rows, upTo(maxPaints)};
}

}  // namespace tessaro::testing
