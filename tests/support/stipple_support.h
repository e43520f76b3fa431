/*
 * Helpers for stipple tests: they build paints from plain numbers, record the captions a routine
 * reports, and flatten the finished grid into one list of paint numbers to compare.
 */
#pragma once

#include <string>
#include <vector>

#include "program/paint_record.h"
#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro::testing {

// Keeps every caption a routine shows.
class RecordedProgress final : public Progress {
 public:
  void caption(const std::string& text) override { captions.push_back(text); }
  void tick() override {}
  std::vector<std::string> captions;
};

inline PaintRecord MakePaint(int red, int green, int blue, std::string name = "") {
  PaintRecord paint;
  // The cast keeps only the low eight bits, so 256 becomes 0; pass channels within 0..255.
  paint.Red = static_cast<std::uint8_t>(red);
  paint.Green = static_cast<std::uint8_t>(green);
  paint.Blue = static_cast<std::uint8_t>(blue);
  paint.ColorName = std::move(name);
  return paint;
}

// The paints of the stipple grid, row by row.
inline std::vector<int> GridPaints(const ProgramData& data) {
  std::vector<int> paints;
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      // Cells count from 1, column first.
      paints.push_back(data.StippleGrid(column, row).Paint);
    }
  }
  return paints;
}

}  // namespace tessaro::testing
