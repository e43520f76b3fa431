/*
 * Builds the page font from a list of families in order of preference, which Qt tries from the
 * front.
 */
#include "program/print_font.h"

namespace tessaro {

QFont PrintFont(double points, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace tessaro
