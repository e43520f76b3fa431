#pragma once

#include <algorithm>
#include <random>
#include <string>

#include "output/paint_symbols.h"
#include "program/program_data.h"

namespace tessaro::testing {

// Small symbol shapes with offsets on both sides of the reference point, different per paint.
inline PaintSymbols TestSymbols() {
  PaintSymbols symbols;
  for (int i = 1; i <= kSymbolCount; ++i) {
    symbols.PaintSymbolChars[i] = kSymbolCharacters[i];
    auto& points = symbols.SymbolTable[i].points;
    for (int n = 0; n < 3 + i % 4; ++n) points.push_back({n - 2, (i * n) % 5 - 3});
  }
  return symbols;
}

// The shared data of a picture of columns x rows stipples with a palette of paintCount paints:
// stipple centres on the regular pitch, a black work canvas of the picture's size and an empty
// PixelPaintMap. The stipples' paints are left 0.
inline ProgramData PictureData(int stippleSize, int columns, int rows, int paintCount) {
  ProgramData data;
  data.PhotoName = "Lighthouse";
  data.StippleSize = stippleSize;
  data.HalfStippleSize = stippleSize / 2;
  data.GridColumns = columns;
  data.GridRows = rows;
  data.StippleGrid.reallocate(columns, rows);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      StippleCell& stipple = data.StippleGrid(column, row);
      stipple.X = static_cast<std::int16_t>((column - 1) * stippleSize + 1 + stippleSize / 2);
      stipple.Y = static_cast<std::int16_t>((row - 1) * stippleSize + 1 + stippleSize / 2);
    }
  }
  for (int p = 1; p <= paintCount; ++p) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(37 * p);
    paint.Green = static_cast<std::uint8_t>(255 - 23 * p);
    paint.Blue = static_cast<std::uint8_t>(91 * p);
    paint.Mfg = "Studio";
    paint.PartNumber = std::to_string(1000 + p);
    paint.ColorName = "Colour " + std::to_string(p);
    data.PaintColors.append(paint);
  }
  const int width = columns * stippleSize;
  const int height = rows * stippleSize;
  data.WorkWidth = width;
  data.WorkHeight = height;
  data.WorkFrame.resize(width, height, kBlack);
  data.PixelPaintMap.reallocate(width, height);
  data.symbols = TestSymbols();
  return data;
}

// Sets the recorded paint of the pixels x1 <= x < x2, y1 <= y < y2.
inline void RecordPaint(ProgramData& data, int x1, int y1, int x2, int y2, int paint) {
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) data.PixelPaintMap(x, y) = static_cast<std::int16_t>(paint);
  }
}

// A picture as the paint run leaves it, made at random: blobs of paints recorded per pixel
// (with some pixels of no paint and of a paint beyond the palette), stipples of those paints,
// and a work canvas of mostly the paints' colours with stray border-coloured pixels.
inline ProgramData RandomPaintedPicture(unsigned seed, int stippleSize, int columns, int rows,
                                        int paintCount) {
  std::mt19937 random(seed);
  ProgramData data = PictureData(stippleSize, columns, rows, paintCount);
  auto uniform = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int width = data.WorkFrame.width();
  const int height = data.WorkFrame.height();
  // The palette's last paint has the border colour, which the numbering treats as a line mark.
  data.PaintColors[paintCount].Red = 0;
  data.PaintColors[paintCount].Green = 255;
  data.PaintColors[paintCount].Blue = 0;

  for (int y = 0; y <= height; ++y) {
    for (int x = 0; x <= width; ++x) {
      data.PixelPaintMap(x, y) = static_cast<std::int16_t>(uniform(0, paintCount + 1));
    }
  }
  const int blobs = width * height / 40;
  for (int b = 0; b < blobs; ++b) {
    const int x = uniform(0, width);
    const int y = uniform(0, height);
    const int paint = uniform(0, 9) == 0 ? uniform(0, paintCount + 1) : uniform(1, paintCount);
    if (uniform(0, 1) == 0) {
      RecordPaint(data, x, y, std::min(x + uniform(1, 14), width + 1),
                  std::min(y + uniform(1, 14), height + 1), paint);
    } else {
      const int radius = uniform(1, 8);
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy <= radius * radius && data.PixelPaintMap.contains(x + dx, y + dy)) {
            data.PixelPaintMap(x + dx, y + dy) = static_cast<std::int16_t>(paint);
          }
        }
      }
    }
  }
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const StippleCell& stipple = data.StippleGrid(column, row);
      data.StippleGrid(column, row).Paint = static_cast<std::int16_t>(
          std::clamp<int>(data.PixelPaintMap(stipple.X, stipple.Y), 1, paintCount));
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int paint = data.PixelPaintMap(x, y);
      const ColorValue color = uniform(0, 30) == 0                 ? data.CanvasBorderColor
                               : paint >= 1 && paint <= paintCount ? data.PaintColors[paint].color()
                                                                   : kBlack;
      data.WorkFrame.setPixel(x, y, color);
    }
  }
  return data;
}

}  // namespace tessaro::testing
