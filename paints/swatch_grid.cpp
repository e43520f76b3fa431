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
  const int rows = DivideRounded(height, size);
  while (size > 1 && height < rows * size) --size;
  return size;
}

void DrawSwatchGrid(Canvas& canvas, const Palette& paints, int swatchSize) {
  canvas.outlineColor = kWhite;
  canvas.fillStyle = Canvas::FillStyle::Solid;
  canvas.drawMode = Canvas::DrawMode::Copy;
  int x = 0;
  int y = 0;
  for (int i = 1; i <= paints.count(); ++i) {
    canvas.fillColor = paints[i].color();
    canvas.rectangle(x, y, x + swatchSize, y + swatchSize);
    x += swatchSize;
    if (canvas.width() <= x + swatchSize) {
      x = 0;
      y += swatchSize;
    }
  }
}

}  // namespace tessaro
