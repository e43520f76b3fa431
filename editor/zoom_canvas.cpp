/*
 * Shows a copy of the canvas in a widget and passes mouse input on as signals. The refresh calls
 * copy canvas pixels into image_ and schedule a repaint, so a canvas change stays unseen until one
 * of them runs. Painting draws image_ first and then the ghost, whose colours are computed from
 * the canvas itself.
 */
#include "editor/zoom_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "editor/zoom_view.h"
#include "program/qt_canvas.h"

namespace tessaro {

namespace {

QRect ToQRect(const PixelRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRgb ToQRgb(ColorValue color) {
  const RgbComponents c = GetRgb(color);
  return qRgb(c.red, c.green, c.blue);
}

}  // namespace

ZoomCanvas::ZoomCanvas(const Canvas& canvas, const EditorModel& editor, QWidget* parent)
    : QWidget(parent), canvas_(canvas), editor_(editor) {
  // paintEvent fills the whole exposed area itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoomCanvas::refresh() {
  image_ = ImageFromCanvas(canvas_);
  update();
}

void ZoomCanvas::refresh(const PixelRect& area) {
  // A partial copy needs an image of the canvas's size; before the first refresh or after a resize
  // everything is taken.
  if (image_.size() != QSize(canvas_.width(), canvas_.height())) return refresh();
  const QRect r = ToQRect(area).intersected(image_.rect());
  // QRect's right() and bottom() are inclusive, unlike PixelRect's: edges 10 and 14 give columns
  // 10 to 13, hence <=.
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] = ToQRgb(canvas_.pixel(x, y));
  }
  update(r);
}

void ZoomCanvas::ghostMoved(const PixelRect& before, const PixelRect& after) {
  update(ToQRect(before));
  update(ToQRect(after));
}

void ZoomCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  // Source and target are the same rectangle, one image pixel per widget pixel; beyond the image
  // the black fill remains.
  if (!image_.isNull()) painter.drawImage(event->rect().topLeft(), image_, event->rect());
  if (editor_.ghostShown()) paintGhost(painter);
}

void ZoomCanvas::paintGhost(QPainter& painter) {
  const PixelRect box = editor_.ghostBox();
  const int size = box.right - box.left;
  if (size <= 0) return;
  const std::vector<std::uint8_t> mask = DotMask(size);
  const ColorValue fill = editor_.SelectedColor();
  QImage ghost(size, size, QImage::Format_ARGB32);
  ghost.fill(Qt::transparent);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint8_t part = mask[static_cast<std::size_t>(y * size + x)];
      const ColorValue under = canvas_.pixel(box.left + x, box.top + y);
      // Skipped pixels stay transparent, so the view shows through around the dot and past the
      // canvas's edge.
      if (part == 0 || under == kOutsideCanvas) continue;
      ghost.setPixel(x, y, ToQRgb(under ^ (part == 1 ? kWhite : fill)));
    }
  }
  painter.drawImage(box.left, box.top, ghost);
}

void ZoomCanvas::mousePressEvent(QMouseEvent* event) { emit pressed(event->position().toPoint()); }

void ZoomCanvas::mouseMoveEvent(QMouseEvent* event) {
  // Compares the whole button set, so left and right held together give false.
  emit moved(event->position().toPoint(), event->buttons() == Qt::LeftButton);
}

void ZoomCanvas::mouseReleaseEvent(QMouseEvent* event) {
  emit released(event->position().toPoint());
}

void ZoomCanvas::wheelEvent(QWheelEvent* event) {
  emit wheeled(event->angleDelta(), event->modifiers());
  // Accepting the event keeps it from also going to the parent widget.
  event->accept();
}

}  // namespace tessaro
