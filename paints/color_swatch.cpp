#include "paints/color_swatch.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "paints/swatch_grid.h"

namespace tessaro {

ColorSwatch::ColorSwatch(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void ColorSwatch::setColor(ColorValue color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  const RgbComponents rgb = GetRgb(color_);
  const QColor color(rgb.red, rgb.green, rgb.blue);
  QPainter painter(this);
  if (!isChecked()) {
    painter.fillRect(rect(), color);
    return;
  }
  // Two pixels of the selection colour and one of the base colour round the paint, so that the
  // mark shows on every paint.
  painter.fillRect(rect(), palette().color(QPalette::Highlight));
  painter.fillRect(rect().adjusted(2, 2, -2, -2), palette().color(QPalette::Base));
  painter.fillRect(rect().adjusted(3, 3, -3, -3), color);
}

void ShowSwatchTooltip(const QHelpEvent& event, QWidget* canvas, const PaintRecord* paint) {
  if (paint == nullptr) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(event.globalPos(), QString::fromStdString(SwatchDescription(*paint)), canvas);
}

}  // namespace tessaro
