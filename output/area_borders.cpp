#include "output/area_borders.h"

namespace tessaro {

void BorderStep(ProgramData& data, const OutputTarget& sheet, int tx, int ty) {
  sheet.OutputImage.setPixel(sheet.OutputScale * tx, sheet.OutputScale * ty, data.SheetLineColor);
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
