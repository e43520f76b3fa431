/*
 * Joins the notes with line breaks into one tooltip for both widgets; no notes give an empty text,
 * which clears old tooltips.
 */
#include "paints/template_listing_note.h"

#include <QString>
#include <QWidget>

namespace tessaro {

void ShowSkippedTemplates(const std::vector<std::string>& notes, QWidget* list, QWidget* caption) {
  QString tip;
  for (const std::string& note : notes) {
    if (!tip.isEmpty()) tip += QLatin1Char('\n');
    tip += QString::fromStdString(note);
  }
  list->setToolTip(tip);
  caption->setToolTip(tip);
}

}  // namespace tessaro
