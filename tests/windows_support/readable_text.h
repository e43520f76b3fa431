#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace tessaro::testing {

// Where a control's text does not fit it at the window's font: the text is elided, cut by the
// control's edge, or wider than the room inside the control's frame.

inline QString Shown(QString caption) {
  // "&&" shows one ampersand; a single one marks the mnemonic and takes no room.
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

inline QString Describe(const QWidget* widget, const QString& text, int needed, int room) {
  return QStringLiteral("%1 \"%2\": needs %3 px, has %4 px")
      .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName(),
           text)
      .arg(needed)
      .arg(room);
}

inline void CheckPushButton(const QPushButton* button, QStringList& faults) {
  const QString text = Shown(button->text());
  if (text.isEmpty()) return;
  // The frame and the style's margin on both sides, the icon where there is one.
  const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
  const int needed = button->fontMetrics().horizontalAdvance(text) + 2 * frame + margin + icon;
  if (needed > button->width()) faults << Describe(button, text, needed, button->width());
  const int tall = button->fontMetrics().height() + 2 * frame;
  if (tall > button->height()) faults << Describe(button, text, tall, button->height());
}

// Check boxes and option buttons size their hint to the indicator and the whole text.
inline void CheckIndicatorButton(const QAbstractButton* button, QStringList& faults) {
  if (button->text().isEmpty()) return;
  const QSize needed = button->sizeHint();
  if (needed.width() > button->width()) {
    faults << Describe(button, button->text(), needed.width(), button->width());
  }
  if (button->fontMetrics().height() > button->height()) {
    faults << Describe(button, button->text(), button->fontMetrics().height(), button->height());
  }
}

inline void CheckLabel(const QLabel* label, QStringList& faults) {
  if (label->text().isEmpty()) return;
  const QRect room = label->contentsRect();
  if (label->wordWrap()) {
    const int tall = label->heightForWidth(label->width());
    if (tall > label->height()) faults << Describe(label, label->text(), tall, label->height());
    return;
  }
  const QSize needed = label->sizeHint();
  if (needed.width() > label->width()) {
    faults << Describe(label, label->text(), needed.width(), label->width());
  }
  if (label->fontMetrics().height() > room.height()) {
    faults << Describe(label, label->text(), label->fontMetrics().height(), room.height());
  }
}

inline void CheckGroupTitle(const QGroupBox* box, QStringList& faults) {
  if (box->title().isEmpty()) return;
  const QString text = Shown(box->title());
  // The title sits inside the frame with at least a character's room before and after it.
  const int needed = box->fontMetrics().horizontalAdvance(text) +
                     2 * box->fontMetrics().horizontalAdvance(QLatin1Char('M'));
  if (needed > box->width()) faults << Describe(box, text, needed, box->width());
  // The controls inside the frame start below the title.
  const int below = box->contentsRect().top();
  for (const QWidget* inside : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (inside->isVisibleTo(box) && inside->y() < below) {
      faults << Describe(inside, QStringLiteral("under the title ") + text, below, inside->y());
    }
  }
}

inline void CheckList(const QListWidget* list, QStringList& faults) {
  const int room = list->viewport()->width();
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    const int needed = list->fontMetrics().horizontalAdvance(item->text()) +
                       2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
    if (needed > room) faults << Describe(list, item->text(), needed, room);
  }
}

inline void CheckComboBox(const QComboBox* combo, QStringList& faults) {
  const int needed = combo->sizeHint().width();
  if (needed > combo->width())
    faults << Describe(combo, combo->currentText(), needed, combo->width());
}

// Every shown control of window whose text does not fit, one line each.
inline QStringList UnreadableTexts(const QWidget& window) {
  QStringList faults;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      CheckPushButton(button, faults);
    } else if (qobject_cast<const QRadioButton*>(widget) != nullptr ||
               qobject_cast<const QCheckBox*>(widget) != nullptr) {
      CheckIndicatorButton(static_cast<const QAbstractButton*>(widget), faults);
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      CheckLabel(label, faults);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
      CheckGroupTitle(box, faults);
    } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
      CheckList(list, faults);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
      CheckComboBox(combo, faults);
    }
  }
  return faults;
}

// The room a window manager's title bar needs at the least: the title in bold, and about one
// line's height for each of the icon and the three buttons.
inline int TitleBarNeeds(const QWidget& window) {
  QFont bold = window.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(window.windowTitle()) + 4 * metrics.height();
}

}  // namespace tessaro::testing
