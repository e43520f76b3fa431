#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/status.h"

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

// The characters of paint numbers 1..50 in order (O, Q and V are skipped; paint 24 is a zero).
extern const char kSymbolCharacters[kSymbolCount + 1];

// Reads the symbol shapes from the file at path and assigns the symbol characters.
Status SetupBMPSymbols(const std::string& path, PaintSymbols& symbols);

}  // namespace tessaro
