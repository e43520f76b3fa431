/*
 * Offers the picture formats as a submenu and keeps the caller's format variable and the settings
 * in step with the pick. One table ties each format to its caption and its stored text, and serves
 * both reading the setting back and building the choices. No callback is run, so a pick takes
 * effect when the caller next reads the variable.
 */
#include "app/picture_format_menu.h"

#include <vector>

#include "app/choice_menu.h"
#include "app/user_settings.h"

namespace tessaro {

namespace {

const QString kPictureFormatKey = QStringLiteral("PictureFormat");

struct FormatItem {
  PictureFormat format;
  const char* caption;
  // Text rather than the enum's number, so reordering PictureFormat leaves saved choices valid.
  const char* stored;  // the value kept in the settings
  const char* objectName;
};

constexpr FormatItem kFormatItems[] = {
    {PictureFormat::Bmp, "&BMP", "BMP", "PictureFormatBmp"},
    {PictureFormat::Png, "&PNG", "PNG", "PictureFormatPng"},
};

// The stored choice; BMP when none, or an unknown one, is stored.
PictureFormat StoredFormat() {
  const QString stored = UserSettings().value(kPictureFormatKey).toString();
  for (const FormatItem& item : kFormatItems) {
    // The comparison is case-sensitive: "PNG" gives Png, while "png" matches no item and ends as
    // BMP.
    if (stored == QLatin1String(item.stored)) return item.format;
  }
  return PictureFormat::Bmp;
}

}  // namespace

QMenu* AddPictureFormatMenu(QMenu* menu, PictureFormat& format) {
  // Must come before the loop, which checks the item equal to format.
  format = StoredFormat();
  std::vector<MenuChoice> choices;
  for (const FormatItem& item : kFormatItems) {
    // The action writes through the reference, so format must outlive the menu.
    choices.push_back({QString::fromLatin1(item.caption), QString::fromLatin1(item.objectName),
                       item.format == format, [&format, item] {
                         format = item.format;
                         UserSettings().setValue(kPictureFormatKey,
                                                 QString::fromLatin1(item.stored));
                       }});
  }
  return AddChoiceMenu(menu, QStringLiteral("Picture &Format"), QStringLiteral("PictureFormatMenu"),
                       choices);
}

}  // namespace tessaro
