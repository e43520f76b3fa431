/*
 * Turns the offered minimum areas into menu choices and hands them to AddChoiceMenu, which builds
 * the submenu.
 */
#include "app/area_merge_menu.h"

#include <vector>

#include "app/choice_menu.h"
#include "painting/area_merge.h"

namespace tessaro {

// Each choice keeps a reference to minimumArea, so that variable must outlive the submenu.
QMenu* AddAreaMergeMenu(QMenu* menu, int& minimumArea) {
  std::vector<MenuChoice> choices;
  for (const int size : kMinimumAreaChoices) {
    choices.push_back(
        {size == 0 ? QStringLiteral("&Off") : QStringLiteral("&%1 Stipples").arg(size),
         QStringLiteral("MergeAreas%1").arg(size), size == minimumArea,
         [&minimumArea, size] { minimumArea = size; }});
  }
  return AddChoiceMenu(menu, QStringLiteral("M&erge Areas Smaller Than"),
                       QStringLiteral("MergeAreasMenu"), choices);
}

}  // namespace tessaro
