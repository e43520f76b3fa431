#pragma once

#include <string>
#include <vector>

namespace tessaro {

// A palette can hold more paints than have symbols (1..50): the final paints of a conversion are
// held to the symbols, but a loaded stipple file may hold more. The paint-by-symbol sheet leaves the areas of
// the others blank and the reference painting draws their squares without a symbol; the colour
// chart lists them and says so.

// The paints of a palette of paintCount paints that have no symbol: 51..paintCount.
std::vector<int> UnlabelledPaints(int paintCount);

// "Paint 51 has no symbol" or "Paints 51 to N have no symbol"; empty when every paint has one.
std::string NoSymbolText(int paintCount);

// What the window program tells the user after writing a sheet of such a palette.
std::string UnlabelledSheetMessage(int paintCount);

}  // namespace tessaro
