#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

namespace tessaro::testing {

// The tooltip the widget shows when the pointer rests at the point; empty when it shows none.
inline QString TooltipAt(QWidget* widget, QPoint at) {
  // An earlier tooltip closes after a short delay.
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) return QStringLiteral("?");
  QHelpEvent request(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &request);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace tessaro::testing
