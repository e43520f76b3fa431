#pragma once

#include <QColor>
#include <QImage>

#include "program/canvas.h"

namespace tessaro {

// Conversions between Qt images and core canvases (0x00BBGGRR pixels).
Canvas CanvasFromImage(const QImage& image);
QImage ImageFromCanvas(const Canvas& canvas);
QColor ToQColor(ColorValue color);

}  // namespace tessaro
