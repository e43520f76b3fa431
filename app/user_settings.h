#pragma once

#include <QSettings>

namespace tessaro {

// The user's settings that the program keeps from one start to the next.
inline QSettings UserSettings() {
  return QSettings(QStringLiteral("Tessaro"), QStringLiteral("Tessaro"));
}

}  // namespace tessaro
