#pragma once

#include <QGuiApplication>
#include <QWidget>

namespace tessaro {

// The busy pointer while an operation runs, restored on every way out: over one window, or,
// without one, over the whole program.
class BusyPointer {
 public:
  BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  explicit BusyPointer(QWidget* window) : window_(window) { window_->setCursor(Qt::WaitCursor); }
  ~BusyPointer() {
    if (window_ != nullptr) {
      window_->unsetCursor();
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  QWidget* window_ = nullptr;
};

}  // namespace tessaro
