#include "program/canvas_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "program/qt_canvas.h"

namespace tessaro {

CanvasView::CanvasView(const Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::refresh() {
  image_ = ImageFromCanvas(canvas_);
  setFixedSize(zoomedSize());
  update();
}

void CanvasView::setZoom(double zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  setFixedSize(zoomedSize());
  update();
}

QSize CanvasView::zoomedSize() const {
  if (image_.isNull()) return {0, 0};
  return {std::max(1, static_cast<int>(std::lround(image_.width() * zoom_))),
          std::max(1, static_cast<int>(std::lround(image_.height() * zoom_)))};
}

QSize CanvasView::sizeHint() const { return zoomedSize(); }

void CanvasView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  if (image_.isNull()) return;
  if (zoom_ == 1.0) {
    painter.drawImage(0, 0, image_);
    return;
  }
  // Only the canvas pixels under the exposed area are drawn, each as a block of zoom x zoom
  // logical pixels; the painter maps them onto the screen's device pixels. Enlarged pictures stay
  // crisp (nearest neighbour); reduced ones are smoothed where several canvas pixels share one
  // device pixel.
  const QRectF exposed = event->rect();
  const int left = std::max(0, static_cast<int>(std::floor(exposed.left() / zoom_)));
  const int top = std::max(0, static_cast<int>(std::floor(exposed.top() / zoom_)));
  const int right =
      std::min(image_.width(), static_cast<int>(std::ceil(exposed.right() / zoom_)) + 1);
  const int bottom =
      std::min(image_.height(), static_cast<int>(std::ceil(exposed.bottom() / zoom_)) + 1);
  if (left >= right || top >= bottom) return;
  const QRect source(left, top, right - left, bottom - top);
  const QRectF target(left * zoom_, top * zoom_, source.width() * zoom_, source.height() * zoom_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ * devicePixelRatioF() < 1.0);
  painter.drawImage(target, image_, source);
}

}  // namespace tessaro
