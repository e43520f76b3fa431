/*
 * Passes dots and symbols on to Marks when it is set; otherwise symbols go to Placed.
 */
#include "output/area_borders.h"

namespace tessaro {

void OutputTarget::dot(int x, int y, ColorValue color) const {
  if (Marks != nullptr) Marks->dot(x, y, color);
}

void OutputTarget::symbol(const PaintSymbols& symbols, int paint, ColorValue color, int x, int y,
                          std::int32_t area) const {
  // For the list, paint's range is tested before it indexes SymbolTable, so paint 0 records
  // nothing.
  if (Marks != nullptr) {
    Marks->symbol(symbols, paint, color, x, y);
  } else if (paint >= 1 && paint <= kSymbolCount && !symbols.SymbolTable[paint].points.empty()) {
    Placed->push_back({area, paint, x, y});
  }
}

}  // namespace tessaro
