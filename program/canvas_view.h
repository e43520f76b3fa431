#pragma once

#include <QImage>
#include <QWidget>

namespace tessaro {

class Canvas;

// Shows a core canvas at its own size times the zoom. refresh() takes the canvas's current
// pixels; the canvas must outlive the view. Zooming changes only what is shown, never the canvas.
class CanvasView : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasView(const Canvas& canvas, QWidget* parent = nullptr);

  void refresh();
  // The scale at which the canvas shows: 1 shows one canvas pixel per logical screen pixel.
  void setZoom(double zoom);
  double zoom() const { return zoom_; }
  // The canvas's own size, whatever the zoom.
  QSize pictureSize() const { return image_.size(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize zoomedSize() const;

  const Canvas& canvas_;
  QImage image_;
  double zoom_ = 1.0;
};

}  // namespace tessaro
