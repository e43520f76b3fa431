#pragma once

#include <array>
#include <vector>

namespace tessaro {

constexpr int kSymbolCount = 50;

struct SymbolPoint {
  int x = 0;
  int y = 0;
  bool operator==(const SymbolPoint&) const = default;
};

// The pixel shape of one paint symbol: offsets from the symbol's reference point.
struct SymbolShape {
  std::vector<SymbolPoint> points;
};

// Paint number i (1..50) is drawn with character PaintSymbolChars[i] and shape SymbolTable[i];
// slot 0 is never used.
struct PaintSymbols {
  std::array<char, kSymbolCount + 1> PaintSymbolChars{};
  std::array<SymbolShape, kSymbolCount + 1> SymbolTable{};
};

}  // namespace tessaro
