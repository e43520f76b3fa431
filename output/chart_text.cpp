#include "output/chart_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace tessaro {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

QStringList CandidateFamilies(const QString& family) {
  const QString name = family.toLower();
  if (name == "courier new" || name == "courier") {
    return {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Monospace"};
  }
  if (name == "arial" || name == "ms sans serif" || name == "helvetica") {
    return {"Liberation Sans", "Arimo", "DejaVu Sans", "Sans Serif"};
  }
  return {family, "Liberation Sans", "DejaVu Sans", "Sans Serif"};
}

QString NarrowFamily(const QString& family) {
  return family == "Liberation Sans" ? QString("Liberation Sans Narrow") : QString();
}

bool Installed(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

QFont ResolveFont(const QString& family, int pointSize) {
  QFont font;
  font.setFamilies(CandidateFamilies(family));  // the first installed one is used
  font.setPixelSize(static_cast<int>(std::lround(pointSize * kPixelsPerPoint)));
  return font;
}

FittedText FitLabelText(const QString& text, int width, const QFont& font) {
  if (QFontMetrics(font).horizontalAdvance(text) <= width) return {font, text};
  QFont narrow = font;
  const QString narrowFamily = NarrowFamily(QFontInfo(font).family());
  if (!narrowFamily.isEmpty() && Installed(narrowFamily)) narrow.setFamilies({narrowFamily});
  const QFontMetrics metrics(narrow);
  if (metrics.horizontalAdvance(text) <= width) return {narrow, text};
  return {narrow, metrics.elidedText(text, Qt::ElideMiddle, width)};
}

}  // namespace tessaro
