#include "app/mix_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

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
  const int stored = UserSettings().value(kMixPaintsKey).toInt();
  for (const MixItem& item : kMixItems) {
    if (stored == item.paints) return item.paints;
  }
  return 0;
}

}  // namespace

QMenu* AddMixMenu(QMenu* menu, int& mixPaints, const std::function<void()>& chosen) {
  mixPaints = StoredMixPaints();
  QMenu* mixes = menu->addMenu(QStringLiteral("Mi&x From My Paints"));
  mixes->setObjectName(QStringLiteral("MixMenu"));
  auto* group = new QActionGroup(mixes);
  group->setExclusive(true);
  for (const MixItem& item : kMixItems) {
    QAction* action = mixes->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.objectName));
    action->setCheckable(true);
    action->setChecked(item.paints == mixPaints);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, mixes, [&mixPaints, item, chosen] {
      mixPaints = item.paints;
      UserSettings().setValue(kMixPaintsKey, item.paints);
      chosen();
    });
  }
  return mixes;
}

}  // namespace tessaro
