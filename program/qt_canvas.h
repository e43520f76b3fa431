#pragma once

#include <QColor>
#include <QImage>

#include "program/canvas.h"

namespace tessaro {

// Conversions between Qt images and core canvases (0x00BBGGRR pixels).
Canvas CanvasFromImage(const QImage& image);
QImage ImageFromCanvas(const Canvas& canvas);
QColor ToQColor(ColorValue color);

// A picture in Qt's 32-bit RGB format (0xFFRRGGBB pixels) over the canvas's own pixels, for a
// decoder to write into; TakeRgb32Colors then turns what was written into the canvas's colours.
QImage Rgb32ImageOver(Canvas& canvas);
void TakeRgb32Colors(Canvas& canvas);

}  // namespace tessaro
