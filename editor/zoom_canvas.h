#pragma once

#include <QImage>
#include <QWidget>

#include "editor/editor_model.h"
#include "program/canvas.h"

namespace tessaro {

// The touch-up window's zoomed view: shows the view canvas and, while a paint is dragged, the
// ghost dot over it, and hands the mouse to the window as canvas pixel positions. The ghost is
// an overlay that looks exactly like an exclusive-or ellipse on the canvas (outline white, fill
// the picked colour) without ever touching the canvas's pixels.
class ZoomCanvas : public QWidget {
  Q_OBJECT

 public:
  ZoomCanvas(const Canvas& canvas, const EditorModel& editor, QWidget* parent = nullptr);

  // Takes the canvas's current pixels, all of them or those of one area.
  void refresh();
  void refresh(const PixelRect& area);
  // Repaints where the ghost was and is.
  void ghostMoved(const PixelRect& before, const PixelRect& after);

 signals:
  void pressed(QPoint position);
  void moved(QPoint position, bool leftOnly);
  void released(QPoint position);
  void wheeled(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void paintGhost(QPainter& painter);

  const Canvas& canvas_;
  const EditorModel& editor_;
  QImage image_;
};

}  // namespace tessaro
