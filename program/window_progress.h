#pragma once

#include <QElapsedTimer>
#include <functional>

#include "program/progress.h"

class QWidget;

namespace tessaro {

// Shows a long command's captions in a window's title and, when ticked, lets the window process
// pending events and repaint its canvas, at most every 30 ms so ticks stay cheap.
class WindowProgress final : public Progress {
 public:
  WindowProgress(QWidget* window, std::function<void()> repaint);

  void caption(const std::string& text) override;
  void tick() override;
  bool showsCanvas() const override { return true; }
  // Repaints and processes events now, whatever the clock says.
  void flush();

 private:
  QWidget* window_;
  std::function<void()> repaint_;
  QElapsedTimer sinceRepaint_;
};

// For the duration of a long command: the busy pointer shows and the top-level menus are locked;
// both are restored on every way out of the command.
class BusyCommand {
 public:
  explicit BusyCommand(std::function<void(bool)> lockMenus);
  ~BusyCommand();
  BusyCommand(const BusyCommand&) = delete;
  BusyCommand& operator=(const BusyCommand&) = delete;

 private:
  std::function<void(bool)> lockMenus_;
};

}  // namespace tessaro
