#include "program/window_progress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace tessaro {

namespace {
constexpr qint64 kRepaintIntervalMs = 30;
}

WindowProgress::WindowProgress(QWidget* window, std::function<void()> repaint)
    : window_(window), repaint_(std::move(repaint)) {
  sinceRepaint_.start();
}

void WindowProgress::caption(const std::string& text) {
  // Some runs set a caption per area; the title shows at the next throttled repaint.
  window_->setWindowTitle(QString::fromStdString(text));
  tick();
}

void WindowProgress::tick() {
  if (sinceRepaint_.elapsed() >= kRepaintIntervalMs) flush();
}

void WindowProgress::flush() {
  if (repaint_) repaint_();
  QCoreApplication::processEvents();
  sinceRepaint_.restart();
}

BusyCommand::BusyCommand(std::function<void(bool)> lockMenus) : lockMenus_(std::move(lockMenus)) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  lockMenus_(false);
}

BusyCommand::~BusyCommand() {
  lockMenus_(true);
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace tessaro
