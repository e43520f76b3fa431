/*
 * Each call builds its own QMessageBox, translates the interface's icon and button choices into
 * Qt's, blocks in exec() until the user answers, and translates the result back into an Answer.
 */
#include "program/message_boxes.h"

#include <QMessageBox>

namespace tessaro {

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
  switch (box.exec()) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Ok arrives here, as does any result without a case above. For a YesNo box that counts as No,
    // so Answer::Yes comes back only from QMessageBox::Yes.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
  }
}

}  // namespace tessaro
