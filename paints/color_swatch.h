#pragma once

#include <QAbstractButton>

#include "program/color.h"
#include "program/paint_record.h"

class QHelpEvent;

namespace tessaro {

// A patch of one paint's colour; clickable where the window connects its clicked signal. It
// shows its colour also while disabled, and a checked one is marked by a frame in the
// desktop's selection colour.
class ColorSwatch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ColorSwatch(QWidget* parent = nullptr);

  ColorValue color() const { return color_; }
  void setColor(ColorValue color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorValue color_ = kBlack;
};

// Shows the tooltip that describes the paint under a tooltip request over a palette canvas,
// or none where no paint is (paint null).
void ShowSwatchTooltip(const QHelpEvent& event, QWidget* canvas, const PaintRecord* paint);

}  // namespace tessaro
