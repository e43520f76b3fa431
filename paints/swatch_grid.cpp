#include "paints/swatch_grid.h"

#include <cmath>

namespace tessaro {

namespace {

// a / b rounded half to even (the default rounding mode).
int DivideRounded(int a, int b) {
  return static_cast<int>(std::nearbyint(static_cast<double>(a) / b));
}

}  // namespace

int FitSwatchSize(int swatchSize, int count, int width, int height) {
  int size = swatchSize;
  while (size > 1 && DivideRounded(width, size) * DivideRounded(height, size) < count) --size;
  // The row count stays fixed while the second loop shrinks the edge. For 200 paints on 521 x 81
  // from edge 17, the first loop stops at 14 (37 x 6 = 222); six rows need 84 pixels, so the
  // result is 13.
  const int rows = DivideRounded(height, size);
  while (size > 1 && height < rows * size) --size;
  return size;
}

std::vector<SwatchOrigin> SwatchGridOrigins(int count, int swatchSize, int width) {
  std::vector<SwatchOrigin> origins(static_cast<std::size_t>(count) + 1);
  int x = 0;
  int y = 0;
  for (int i = 1; i <= count; ++i) {
    origins[static_cast<std::size_t>(i)] = {x, y};
    x += swatchSize;
    // With width 100 and edge 20, x = 80 already wraps, so a row holds four swatches.
    if (width <= x + swatchSize) {
      x = 0;
      y += swatchSize;
    }
  }
  return origins;
}

int SwatchAt(const std::vector<SwatchOrigin>& origins, int swatchSize, int x, int y) {
  for (std::size_t i = 1; i < origins.size(); ++i) {
    const SwatchOrigin& at = origins[i];
    if (at.x <= x && x < at.x + swatchSize && at.y <= y && y < at.y + swatchSize) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

std::string SwatchDescription(const PaintRecord& paint) {
  std::string text = paint.Mfg + ": " + paint.ColorName;
  if (!paint.PartNumber.empty()) text += " (" + paint.PartNumber + ")";
  return text;
}

void DrawSwatch(Canvas& canvas, int x, int y, int swatchSize, ColorValue color) {
  canvas.outlineColor = kWhite;
  canvas.fillColor = color;
  canvas.fillStyle = Canvas::FillStyle::Solid;
  canvas.drawMode = Canvas::DrawMode::Copy;
  canvas.rectangle(x, y, x + swatchSize, y + swatchSize);
}

void DrawSwatchGrid(Canvas& canvas, const Palette& paints, int swatchSize) {
  const std::vector<SwatchOrigin> origins =
      SwatchGridOrigins(paints.count(), swatchSize, canvas.width());
  for (int i = 1; i <= paints.count(); ++i) {
    const SwatchOrigin& at = origins[static_cast<std::size_t>(i)];
    DrawSwatch(canvas, at.x, at.y, swatchSize, paints[i].color());
  }
}

}  // namespace tessaro
