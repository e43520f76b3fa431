#include "output/chart_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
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

QFont FontFittingAll(const std::vector<LabelText>& labels, const QFont& font) {
  const QFontMetrics metrics(font);
  const bool allFit = std::all_of(labels.begin(), labels.end(), [&](const LabelText& label) {
    return metrics.horizontalAdvance(label.text) <= label.width;
  });
  const QString narrowFamily = NarrowFamily(QFontInfo(font).family());
  if (allFit || narrowFamily.isEmpty() || !Installed(narrowFamily)) return font;
  QFont narrow = font;
  narrow.setFamilies({narrowFamily});
  return narrow;
}

QString FitLabelText(const LabelText& label, const QFont& font) {
  return QFontMetrics(font).elidedText(label.text, Qt::ElideMiddle, label.width);
}

}  // namespace tessaro
