#include "program/message_boxes.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "program/window_layout.h"

namespace tessaro {

void WidenForTitle(QMessageBox& box) {
  // The box sizes itself to its text, not to its title: a spacer across its grid keeps it as wide
  // as the title needs.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(WidthForTitle(box, box.windowTitle()), 0, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

MessageBoxes::Answer QtMessageBoxes::show(QWidget* parent, const QString& text,
                                          const QString& title, Buttons buttons, Icon icon) {
  QMessageBox box(parent);
  box.setText(text);
  box.setWindowTitle(title);
  switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
  }
  // Last: setting the icon or the buttons lays the box out anew.
  WidenForTitle(box);
  switch (box.exec()) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
  }
}

}  // namespace tessaro
