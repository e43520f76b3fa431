#pragma once

#include <QString>
#include <functional>
#include <vector>

class QMenu;

namespace tessaro {

// One item of a menu of choices.
struct MenuChoice {
  QString caption;
  QString objectName;
  bool checked = false;
  std::function<void()> chosen;  // called when the user chooses the item
};

// Adds a submenu titled title to menu whose items are the choices, checkable, exactly one of them
// checked at a time: the one marked checked at first, then the one last chosen.
QMenu* AddChoiceMenu(QMenu* menu, const QString& title, const QString& objectName,
                     const std::vector<MenuChoice>& choices);

}  // namespace tessaro
