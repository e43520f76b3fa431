/*
 * Builds a submenu of checkable items whose exclusive group moves the check mark, while each
 * item's callback carries out the choice.
 */
#include "app/choice_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace tessaro {

QMenu* AddChoiceMenu(QMenu* menu, const QString& title, const QString& objectName,
                     const std::vector<MenuChoice>& choices) {
  QMenu* submenu = menu->addMenu(title);
  submenu->setObjectName(objectName);
  auto* group = new QActionGroup(submenu);
  group->setExclusive(true);
  for (const MenuChoice& choice : choices) {
    QAction* action = submenu->addAction(choice.caption);
    action->setObjectName(choice.objectName);
    action->setCheckable(true);
    action->setChecked(choice.checked);
    group->addAction(action);
    // triggered comes from the user's activation, not from setChecked, so building the menu runs
    // no callback.
    QObject::connect(action, &QAction::triggered, submenu, choice.chosen);
  }
  return submenu;
}

}  // namespace tessaro
