/*
 * Builds a submenu of picture formats from one table, which ties each format to its caption, its
 * stored text and its object name. The stored choice is read once, when the menu is built; after
 * that a click updates the caller's variable and the settings together.
 */
#include "app/picture_format_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/user_settings.h"

namespace tessaro {

namespace {

const QString kPictureFormatKey = QStringLiteral("PictureFormat");

struct FormatItem {
  PictureFormat format;
  const char* caption;
  const char* stored;  // the value kept in the settings
  const char* objectName;
};

// The stored texts are matched exactly, case included, so changing one makes a choice saved
// earlier fall back to BMP.
constexpr FormatItem kFormatItems[] = {
    {PictureFormat::Bmp, "&BMP", "BMP", "PictureFormatBmp"},
    {PictureFormat::Png, "&PNG", "PNG", "PictureFormatPng"},
};

// The stored choice; BMP when none, or an unknown one, is stored.
PictureFormat StoredFormat() {
  const QString stored = UserSettings().value(kPictureFormatKey).toString();
  for (const FormatItem& item : kFormatItems) {
    if (stored == QLatin1String(item.stored)) return item.format;
  }
  return PictureFormat::Bmp;
}

}  // namespace

// The click handlers keep a reference to format, so the caller's variable must outlive the
// submenu.
QMenu* AddPictureFormatMenu(QMenu* menu, PictureFormat& format) {
  format = StoredFormat();
  QMenu* formats = menu->addMenu(QStringLiteral("Picture &Format"));
  formats->setObjectName(QStringLiteral("PictureFormatMenu"));
  auto* group = new QActionGroup(formats);
  group->setExclusive(true);
  for (const FormatItem& item : kFormatItems) {
    QAction* action = formats->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.objectName));
    action->setCheckable(true);
    action->setChecked(item.format == format);
    group->addAction(action);
    // triggered fires on a user's choice but not on setChecked, so building the menu writes
    // nothing to the settings.
    QObject::connect(action, &QAction::triggered, formats, [&format, item] {
      format = item.format;
      UserSettings().setValue(kPictureFormatKey, QString::fromLatin1(item.stored));
    });
  }
  return formats;
}

}  // namespace tessaro
