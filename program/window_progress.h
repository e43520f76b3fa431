#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <functional>
#include <vector>

#include "program/message_boxes.h"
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

// The busy state of a window's long commands: while one runs, the busy pointer shows and the
// window's menus are locked. Commands may run inside others; the state ends with the outermost.
class BusyState {
 public:
  explicit BusyState(std::function<void(bool)> lockMenus);
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

  bool busy() const { return depth_ > 0; }

 private:
  friend class BusyCommand;
  friend class MessagesOutsideBusy;
  void enter();
  void leave();
  // Takes the busy pointer (and any other pointer shape set over the program) away and unlocks
  // the menus; resume() gives both back.
  std::vector<QCursor> pause();
  void resume(const std::vector<QCursor>& cursors);

  std::function<void(bool)> lockMenus_;
  int depth_ = 0;
};

// For the duration of a long command: the window is busy; the state is given back on every way
// out of the command.
class BusyCommand {
 public:
  explicit BusyCommand(BusyState& state);
  ~BusyCommand();
  BusyCommand(const BusyCommand&) = delete;
  BusyCommand& operator=(const BusyCommand&) = delete;

 private:
  BusyState& state_;
};

// Message boxes that show outside the busy state: while one shows, the pointer is the normal one
// and the menus are unlocked, so the program does not look frozen behind it; a command that goes
// on after the answer is busy again.
class MessagesOutsideBusy final : public MessageBoxes {
 public:
  MessagesOutsideBusy(MessageBoxes& boxes, BusyState& busy) : boxes_(boxes), busy_(busy) {}

  // The same defaults as the interface's, for callers that hold this class.
  Answer show(QWidget* parent, const QString& text, const QString& title,
              Buttons buttons = Buttons::Ok, Icon icon = Icon::None) override;

 private:
  MessageBoxes& boxes_;
  BusyState& busy_;
};

}  // namespace tessaro
