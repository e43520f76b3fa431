#pragma once

#include <QImage>
#include <QWidget>

namespace tessaro {

class Canvas;

// Shows a core canvas at its own size. refresh() takes the canvas's current pixels; the canvas
// must outlive the view.
class CanvasView : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasView(const Canvas& canvas, QWidget* parent = nullptr);

  void refresh();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Canvas& canvas_;
  QImage image_;
};

}  // namespace tessaro
