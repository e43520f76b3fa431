#include "program/canvas_view.h"

#include <QPainter>

#include "program/qt_canvas.h"

namespace tessaro {

CanvasView::CanvasView(const Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::refresh() {
  image_ = ImageFromCanvas(canvas_);
  setFixedSize(image_.isNull() ? QSize(0, 0) : image_.size());
  update();
}

QSize CanvasView::sizeHint() const { return image_.size(); }

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

}  // namespace tessaro
