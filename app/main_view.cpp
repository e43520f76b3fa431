#include "app/main_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>

#include "program/canvas_view.h"
#include "program/zoom_steps.h"

namespace tessaro {

MainView::MainView(QWidget* pages, std::vector<CanvasView*> views, QWidget* parent)
    : QScrollArea(parent), views_(std::move(views)) {
  setObjectName(QStringLiteral("PictureArea"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  // The pages grow no larger than the picture: one smaller than the area sits in its middle.
  pages->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  setAlignment(Qt::AlignCenter);
  setWidget(pages);
}

QSize MainView::pictureSize() const {
  // isVisibleTo asks whether a view would show if the pages widget were shown, so it also works
  // before the window is on the screen. With no such view the first one counts, and with no views
  // at all the size is invalid.
  for (const CanvasView* view : views_) {
    if (view->isVisibleTo(widget())) return view->pictureSize();
  }
  return views_.empty() ? QSize() : views_.front()->pictureSize();
}

void MainView::setZoom(double zoom) { setZoom(zoom, viewport()->rect().center()); }

void MainView::setZoom(double zoom, QPoint anchor) {
  zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
  if (zoom == zoom_) return;
  // The picture point under the anchor, in canvas pixels; a picture smaller than the area lies
  // off the area's corner.
  const QPointF picturePoint = QPointF(anchor - widget()->pos()) / zoom_;
  zoom_ = zoom;
  for (CanvasView* view : views_) view->setZoom(zoom);
  // The area takes the new picture size now, so that the scroll bars have their new range.
  QEvent layoutRequest(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(widget(), &layoutRequest);
  horizontalScrollBar()->setValue(
      static_cast<int>(std::lround(picturePoint.x() * zoom - anchor.x())));
  verticalScrollBar()->setValue(
      static_cast<int>(std::lround(picturePoint.y() * zoom - anchor.y())));
  emit zoomChanged(zoom_);
}

void MainView::zoomIn() { setZoom(ZoomInStep(zoom_)); }
void MainView::zoomOut() { setZoom(ZoomOutStep(zoom_)); }

void MainView::zoomToFit() {
  const QSize picture = pictureSize();
  // The size the viewport has without scroll bars, since a fitted picture needs none.
  const QSize room = maximumViewportSize();
  setZoom(FitZoom(picture.width(), picture.height(), room.width(), room.height()));
}

void MainView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QScrollArea::wheelEvent(event);
    return;
  }
  const int delta = event->angleDelta().y();
  if (delta != 0) {
    const double zoom = delta > 0 ? ZoomInStep(zoom_) : ZoomOutStep(zoom_);
    setZoom(zoom, event->position().toPoint());
  }
  // Accepted even without vertical movement, so that turning the wheel with Ctrl does not scroll.
  event->accept();
}

void MainView::addViewMenu(QMenuBar* bar) {
  auto* menu = new QMenu(QStringLiteral("&View"), bar);
  menu->setObjectName(QStringLiteral("ViewMenu"));
  menu->menuAction()->setObjectName(QStringLiteral("ViewHeader"));
  bar->addMenu(menu);
  const auto addItem = [this, menu](const QString& caption, const char* name,
                                    QList<QKeySequence> shortcuts, void (MainView::*command)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcuts(shortcuts);
    connect(item, &QAction::triggered, this, command);
  };
  // Ctrl+= as well as Ctrl++, since "+" needs the Shift key on many keyboards.
  addItem(QStringLiteral("Zoom &In"), "ZoomIn",
          {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
          &MainView::zoomIn);
  addItem(QStringLiteral("Zoom &Out"), "ZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
          &MainView::zoomOut);
  addItem(QStringLiteral("&Fit to Window"), "ZoomToFit", {QKeySequence(Qt::CTRL | Qt::Key_0)},
          &MainView::zoomToFit);
  addItem(QStringLiteral("&Actual Size (100 %)"), "ZoomToActualSize",
          {QKeySequence(Qt::CTRL | Qt::Key_1)}, &MainView::zoomToActualSize);
}

}  // namespace tessaro
