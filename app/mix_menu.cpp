/*
 * Fills the caller's int from the settings, then turns a fixed table into the choices of a
 * submenu. The stored number is checked against that table, so the caller starts with 0, 2 or 3.
 * Picking an item writes the caller's int, then the settings, then runs the callback.
 */
#include "app/mix_menu.h"

#include <vector>

#include "app/choice_menu.h"
#include "app/user_settings.h"

namespace tessaro {

namespace {

const QString kMixPaintsKey = QStringLiteral("MixPaints");

struct MixItem {
  int paints;  // also the value kept in the settings
  const char* caption;
  const char* objectName;
};

constexpr MixItem kMixItems[] = {
    {0, "&Off", "MixOff"},
    {2, "&2 Paints", "MixTwoPaints"},
    {3, "&3 Paints", "MixThreePaints"},
};

// The stored choice; off when none, or an unknown one, is stored.
int StoredMixPaints() {
  // A missing or non-numeric value reads as 0, which is Off; a stored 7 matches no item and also
  // ends as 0.
  const int stored = UserSettings().value(kMixPaintsKey).toInt();
  for (const MixItem& item : kMixItems) {
    if (stored == item.paints) return item.paints;
  }
  return 0;
}

}  // namespace

QMenu* AddMixMenu(QMenu* menu, int& mixPaints, const std::function<void()>& chosen) {
  mixPaints = StoredMixPaints();
  std::vector<MenuChoice> choices;
  for (const MixItem& item : kMixItems) {
    // The action refers to the caller's mixPaints, which must outlive the menu; item and chosen
    // are copied.
    choices.push_back({QString::fromLatin1(item.caption), QString::fromLatin1(item.objectName),
                       item.paints == mixPaints, [&mixPaints, item, chosen] {
                         mixPaints = item.paints;
                         UserSettings().setValue(kMixPaintsKey, item.paints);
                         chosen();
                       }});
  }
  return AddChoiceMenu(menu, QStringLiteral("Mi&x From My Paints"), QStringLiteral("MixMenu"),
                       choices);
}

}  // namespace tessaro
