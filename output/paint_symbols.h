#pragma once

#include <array>
#include <filesystem>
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

// The character of paint number i is kSymbolCharacters[i], i = 1..50; slot 0 is a blank. The
// letters O, Q and V are skipped and paint 24 is the digit zero, so that no two look alike.
inline constexpr char kSymbolCharacters[] = " 123456789ABCDEFGHIJKLMN0PRSTUWXYZacdefgkmnrstuwxyz";
static_assert(sizeof(kSymbolCharacters) == kSymbolCount + 2);

// Reads the symbol shapes from the file at path ("Symbols.txt": for each of the 50 symbols a
// point count, then that many x,y lines) and assigns the symbol characters. The points are
// stored less (2, 4), which moves the reference point into the character cell. A missing, short
// or malformed file leaves symbols unchanged and returns an error naming the file and line.
Status SetupBMPSymbols(const std::filesystem::path& path, PaintSymbols& symbols);

}  // namespace tessaro
