#pragma once

#include <QScrollArea>
#include <vector>

class QMenuBar;

namespace tessaro {

class CanvasView;

// The main window's picture area: shows the canvas views (one page of pages at a time) and
// scrolls them where they do not fit; a picture smaller than the area shows in its middle. The
// zoom applies to every view alike and changes only what is shown. Ctrl with the mouse wheel
// zooms about the point under the pointer.
class MainView : public QScrollArea {
  Q_OBJECT

 public:
  MainView(QWidget* pages, std::vector<CanvasView*> views, QWidget* parent = nullptr);

  double zoom() const { return zoom_; }
  // Sets the zoom, keeping the picture point under anchor (a viewport position) where it is.
  void setZoom(double zoom, QPoint anchor);
  // Sets the zoom about the middle of the viewport.
  void setZoom(double zoom);

  void zoomIn();
  void zoomOut();
  // The whole picture in view, at the largest zoom at which it fits the area without scrolling.
  void zoomToFit();
  void zoomToActualSize() { setZoom(1.0); }

  // Adds the "View" menu with the zoom commands to the bar.
  void addViewMenu(QMenuBar* bar);

 signals:
  void zoomChanged(double zoom);

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The canvas size of the page in view, unzoomed.
  QSize pictureSize() const;

  std::vector<CanvasView*> views_;
  double zoom_ = 1.0;
};

}  // namespace tessaro
