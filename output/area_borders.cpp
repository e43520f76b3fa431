#include "output/area_borders.h"

#include "output/cell_numbering.h"

namespace tessaro {

void OutputTarget::dot(int x, int y, ColorValue color) const {
  if (Marks != nullptr) {
    Marks->dot(x, y, color);
  } else if (OutputImage != nullptr) {
    OutputImage->setPixel(OutputScale * x, OutputScale * y, color);
  }
}

void OutputTarget::symbol(const PaintSymbols& symbols, int paint, ColorValue color, int x, int y,
                          std::int32_t area) const {
  if (Marks != nullptr) {
    Marks->symbol(symbols, paint, color, x, y);
  } else if (OutputImage != nullptr) {
    Number2CDIB(symbols, *OutputImage, paint, OutputScale, color, x, y);
  } else if (paint >= 1 && paint <= kSymbolCount && !symbols.SymbolTable[paint].points.empty()) {
    Placed->push_back({area, paint, x, y});
  }
}

void BorderStep(ProgramData& data, const OutputTarget& sheet, int tx, int ty) {
  sheet.dot(tx, ty, data.SheetLineColor);
  data.WorkFrame.setPixel(tx, ty, data.CanvasBorderColor);
}

void DrawSheetFrame(cDIBSection& sheet, ColorValue color) {
  const int width = sheet.Width();
  const int height = sheet.Height();
  for (int y = 0; y < height; ++y) {
    sheet.setPixel(0, y, color);
    sheet.setPixel(width - 1, y, color);
  }
  for (int x = 0; x < width; ++x) {
    sheet.setPixel(x, 0, color);
    sheet.setPixel(x, height - 1, color);
  }
}

}  // namespace tessaro
