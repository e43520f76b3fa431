#pragma once

#include <filesystem>

#include "program/status.h"
#include "program/symbol_shapes.h"

namespace tessaro {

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
