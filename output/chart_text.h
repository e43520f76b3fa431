#pragma once

#include <QFont>
#include <QString>
#include <vector>

#include "output/color_chart.h"

namespace tessaro {

// The program names the fonts of its platform ("MS Sans Serif", "Arial", "Courier New"); they
// resolve to installed metric-compatible families (Liberation Sans and Liberation Mono), with
// further fallbacks, at the pixel size the point size has at standard display density.
QFont ResolveFont(const QString& family, int pointSize);

// One line of text in a label of a fixed width.
struct LabelText {
  QString text;
  int width = 0;
};

// The font for a group of labels that should look alike: the given one when every text fits its
// label, else its narrower face where one is installed.
QFont FontFittingAll(const std::vector<LabelText>& labels, const QFont& font);

// The text as it fits its label in the font: whole, or shortened in the middle so that both
// ends stay readable.
QString FitLabelText(const LabelText& label, const QFont& font);

// The text broken at blanks into at most lines lines that each fit the label's width: as many
// words on a line as fit; the last line takes the words left over and is shortened at its end
// where they do not fit, as is a line of a single word too long for it. Lines are joined by "\n".
QString WrapLabelText(const LabelText& label, int lines, const QFont& font);

// A paint's description as it fits a label of the width in the font: whole where it fits;
// otherwise the maker is shortened first and then the colour name, so that the name and the part
// number stay readable as long as possible. Where the part number and share alone do not fit, the
// whole text is shortened in the middle.
QString FitDescription(const PaintDescription& description, int width, const QFont& font);

}  // namespace tessaro
