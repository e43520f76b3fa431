#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace tessaro {

// Every message box of the program goes through this interface, so that window tests can read
// and answer them; QtMessageBoxes shows the real QMessageBox.
class MessageBoxes {
 public:
  enum class Buttons { Ok, OkCancel, YesNo };
  enum class Icon { None, Information, Warning, Critical, Question };
  enum class Answer { Ok, Cancel, Yes, No };

  virtual ~MessageBoxes() = default;
  virtual Answer show(QWidget* parent, const QString& text, const QString& title,
                      Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
};

// Widens the box, its title set, so that the title bar shows the whole title.
void WidenForTitle(QMessageBox& box);

class QtMessageBoxes final : public MessageBoxes {
 public:
  Answer show(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
              Icon icon) override;
};

}  // namespace tessaro
