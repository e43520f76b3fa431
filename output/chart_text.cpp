/*
 * Resolves font names to families and makes texts fit a pixel width by measuring them with
 * QFontMetrics, then shortening or wrapping them. A caller resolves a font first, may then
 * exchange it for a narrower one for a whole group of labels, and only then fits each text. A
 * fitted text holds only for the font it was measured in, so it has to be drawn in that same font.
 * Nothing is kept between calls, but Qt's font classes need the application object to exist.
 */
#include "output/chart_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace tessaro {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The lookup ignores case. A known name is replaced outright by its substitutes, while an unknown
// one stays first in its own list, so it wins where it is installed.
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
  // 8 points become 8 * 96 / 72 = 10.67, rounded to 11 pixels. A pixel size keeps the layout the
  // same whatever density the screen reports.
  font.setPixelSize(static_cast<int>(std::lround(pointSize * kPixelsPerPoint)));
  return font;
}

QFont FontFittingAll(const std::vector<LabelText>& labels, const QFont& font) {
  const QFontMetrics metrics(font);
  const bool allFit = std::all_of(labels.begin(), labels.end(), [&](const LabelText& label) {
    return metrics.horizontalAdvance(label.text) <= label.width;
  });
  // QFontInfo tells the family really matched, not the ones asked for, so the narrow face is taken
  // only when the wide one is actually in use.
  const QString narrowFamily = NarrowFamily(QFontInfo(font).family());
  if (allFit || narrowFamily.isEmpty() || !Installed(narrowFamily)) return font;
  QFont narrow = font;
  // The copy keeps the pixel size. The texts are not measured again, so some may still be too wide
  // and need shortening.
  narrow.setFamilies({narrowFamily});
  return narrow;
}

QString FitLabelText(const LabelText& label, const QFont& font) {
  return QFontMetrics(font).elidedText(label.text, Qt::ElideMiddle, label.width);
}

QString WrapLabelText(const LabelText& label, int lines, const QFont& font) {
  const QFontMetrics metrics(font);
  QStringList wrapped;
  QString line;
  const auto finishLine = [&] {
    wrapped.append(metrics.elidedText(line, Qt::ElideRight, label.width));
  };
  for (const QString& word : label.text.split(QChar(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QChar(' ') + word;
    // With lines = 2 the first break is allowed (0 + 1 < 2) and the second is not (1 + 1 < 2
    // fails), so all further words gather on the last line. A line's first word is taken
    // unmeasured, which avoids empty lines.
    if (!line.isEmpty() && wrapped.size() + 1 < lines &&
        metrics.horizontalAdvance(longer) > label.width) {
      finishLine();
      line = word;
    } else {
      line = longer;
    }
  }
  finishLine();
  return wrapped.join(QChar('\n'));
}

QString FitDescription(const PaintDescription& description, int width, const QFont& font) {
  const QFontMetrics metrics(font);
  const QString mfg = QString::fromStdString(description.mfg);
  const QString name = QString::fromStdString(description.colorName);
  const QString tail = QString::fromStdString(description.partAndShare);
  const QString separator = QStringLiteral(": ");
  const QString whole = mfg + separator + name + tail;
  const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
  if (fits(whole)) return whole;

  // Shortens part at its end, as little as needed for compose(shortened part) to fit; the text
  // around it is measured together with it, so that the joins are measured as they are drawn.
  const int ellipsisWidth = metrics.horizontalAdvance(QChar(0x2026));
  const auto shortened = [&](const QString& part, const QString& rest,
                             const auto& compose) -> std::optional<QString> {
    // The joined text can measure wider than its parts added up, so room shrinks pixel by pixel
    // until the whole fits. Below the ellipsis width nothing of part could be shown, and the
    // caller tries its next step.
    for (int room = width - metrics.horizontalAdvance(rest); room >= ellipsisWidth; --room) {
      const QString text = compose(metrics.elidedText(part, Qt::ElideRight, room));
      if (fits(text)) return text;
    }
    return std::nullopt;
  };
  if (const auto text = shortened(mfg, separator + name + tail, [&](const QString& maker) {
        return maker + separator + name + tail;
      })) {
    return *text;
  }
  const QString shortMaker = QString(QChar(0x2026)) + separator;
  if (const auto text = shortened(name, shortMaker + tail, [&](const QString& shortName) {
        return shortMaker + shortName + tail;
      })) {
    return *text;
  }
  return FitLabelText({whole, width}, font);
}

}  // namespace tessaro
