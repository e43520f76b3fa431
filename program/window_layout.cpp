#include "program/window_layout.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>

namespace tessaro {

namespace {

void FitWidth(QListWidget* list, int narrowest) {
  // Room for the entries, the frame on both sides and a vertical scroll bar, which a long list
  // shows.
  const int entries = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                      list->verticalScrollBar()->sizeHint().width();
  list->setFixedWidth(std::max(narrowest, entries));
}

}  // namespace

void FitListToEntries(QListWidget* list) {
  const int narrowest = list->minimumWidth();
  QAbstractItemModel* entries = list->model();
  // The entries belong to the list. While the list is being destroyed it is a list no longer,
  // and the signals of its emptying are left alone.
  const auto fit = [entries, narrowest] {
    if (auto* owner = qobject_cast<QListWidget*>(entries->parent())) FitWidth(owner, narrowest);
  };
  QObject::connect(entries, &QAbstractItemModel::rowsInserted, list, fit);
  QObject::connect(entries, &QAbstractItemModel::rowsRemoved, list, fit);
  QObject::connect(entries, &QAbstractItemModel::dataChanged, list, fit);
  QObject::connect(entries, &QAbstractItemModel::modelReset, list, fit);
  FitWidth(list, narrowest);
}

void ClearTitle(QGroupBox* frame) {
  const QList<QWidget*> inside = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (inside.isEmpty()) return;
  int top = inside.first()->y();
  for (const QWidget* control : inside) top = std::min(top, control->y());
  const int shift = frame->contentsRect().top() - top;
  if (shift <= 0) return;
  for (QWidget* control : inside) control->move(control->x(), control->y() + shift);
  frame->resize(frame->width(), frame->height() + shift);
}

int WidthForTitle(const QWidget& window, const QString& title) {
  // The title bar's font is the window manager's, commonly the desktop's font, sometimes bold;
  // the window icon and the three buttons each take about two lines' height.
  QFont bold = window.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

void KeepRoomWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

}  // namespace tessaro
