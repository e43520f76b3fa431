#pragma once

#include <QAbstractButton>

#include "program/color.h"

namespace tessaro {

// A patch of one paint's colour; clickable where the window connects its clicked signal. It
// shows its colour also while disabled.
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

}  // namespace tessaro
