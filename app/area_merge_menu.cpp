/*
 * Builds a submenu of area sizes whose checked item mirrors an int of the caller, and writes the
 * chosen size straight back into that int.
 */
#include "app/area_merge_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "painting/area_merge.h"

namespace tessaro {

QMenu* AddAreaMergeMenu(QMenu* menu, int& minimumArea) {
  QMenu* sizes = menu->addMenu(QStringLiteral("M&erge Areas Smaller Than"));
  sizes->setObjectName(QStringLiteral("MergeAreasMenu"));
  auto* group = new QActionGroup(sizes);
  group->setExclusive(true);
  for (const int size : kMinimumAreaChoices) {
    const QString caption =
        size == 0 ? QStringLiteral("&Off") : QStringLiteral("&%1 Stipples").arg(size);
    QAction* item = sizes->addAction(caption);
    item->setObjectName(QStringLiteral("MergeAreas%1").arg(size));
    item->setCheckable(true);
    item->setChecked(size == minimumArea);
    group->addAction(item);
    // minimumArea is held by reference, so it must live as long as the submenu, whose end also
    // drops the connection.
    QObject::connect(item, &QAction::triggered, sizes,
                     [&minimumArea, size] { minimumArea = size; });
  }
  return sizes;
}

}  // namespace tessaro
