#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace tessaro::testing {

// Runs act on the modal window of type Window once it shows (the test's next command opens it
// and waits for it to close).
template <typename Window>
void WhenModalShows(const std::function<void(Window&)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    poll->stop();
    poll->deleteLater();
    act(*window);
  });
  poll->start(10);
}

}  // namespace tessaro::testing
