/*
 * Shows a button as a plain rectangle of one colour, repainting only when the colour changes and
 * never taking the keyboard focus.
 */
#include "paints/color_swatch.h"

#include <QPainter>

namespace tessaro {

ColorSwatch::ColorSwatch(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void ColorSwatch::setColor(ColorValue color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  const RgbComponents rgb = GetRgb(color_);
  QPainter painter(this);
  painter.fillRect(rect(), QColor(rgb.red, rgb.green, rgb.blue));
}

}  // namespace tessaro
