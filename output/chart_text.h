#pragma once

#include <QFont>
#include <QString>

namespace tessaro {

// The program names the fonts of its platform ("MS Sans Serif", "Arial", "Courier New"); they
// resolve to installed metric-compatible families (Liberation Sans and Liberation Mono), with
// further fallbacks, at the pixel size the point size has at standard display density.
QFont ResolveFont(const QString& family, int pointSize);

// The text of a one-line label as it fits the label's width: in the label's font if it fits,
// else in a narrower face of it, else shortened in the middle so that both ends stay readable.
struct FittedText {
  QFont font;
  QString text;
};
FittedText FitLabelText(const QString& text, int width, const QFont& font);

}  // namespace tessaro
