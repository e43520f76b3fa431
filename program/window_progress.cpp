/*
 * Keeps a window responsive during long commands and tracks whether it is busy. WindowProgress
 * repaints and handles events when ticked, BusyCommand enters and leaves a BusyState by scope, and
 * MessagesOutsideBusy suspends that state around a box.
 */
#include "program/window_progress.h"

#include <QApplication>
#include <QCursor>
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
  // Handlers of pending events run inside this call, in the middle of the command that ticked.
  QCoreApplication::processEvents();
  // Restarting last keeps the time spent repainting and handling events out of the next interval.
  sinceRepaint_.restart();
}

BusyState::BusyState(std::function<void(bool)> lockMenus) : lockMenus_(std::move(lockMenus)) {}

void BusyState::enter() {
  if (depth_++ > 0) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The argument says whether the menus are usable: false locks them, true unlocks them.
  lockMenus_(false);
}

void BusyState::leave() {
  if (--depth_ > 0) return;
  lockMenus_(true);
  QGuiApplication::restoreOverrideCursor();
}

// Empties the override cursor stack but leaves depth_ alone, so busy() still tells resume()
// whether to lock the menus again.
std::vector<QCursor> BusyState::pause() {
  std::vector<QCursor> cursors;  // from the top of the stack down
  while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
    cursors.push_back(*cursor);
    QGuiApplication::restoreOverrideCursor();
  }
  if (busy()) lockMenus_(true);
  return cursors;
}

void BusyState::resume(const std::vector<QCursor>& cursors) {
  if (busy()) lockMenus_(false);
  // The list runs from the top down, so it is pushed back in reverse: saved as {cross, wait}, wait
  // goes on first and cross ends on top again.
  for (auto cursor = cursors.rbegin(); cursor != cursors.rend(); ++cursor) {
    QGuiApplication::setOverrideCursor(*cursor);
  }
}

BusyCommand::BusyCommand(BusyState& state) : state_(state) { state_.enter(); }

BusyCommand::~BusyCommand() { state_.leave(); }

MessageBoxes::Answer MessagesOutsideBusy::show(QWidget* parent, const QString& text,
                                               const QString& title, Buttons buttons, Icon icon) {
  const std::vector<QCursor> cursors = busy_.pause();
  const Answer answer = boxes_.show(parent, text, title, buttons, icon);
  busy_.resume(cursors);
  return answer;
}

}  // namespace tessaro
