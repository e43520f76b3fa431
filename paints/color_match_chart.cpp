/*
 * Draws the colour match chart's lines from top to bottom on a paged device and converts a page
 * layout into the chart's page description. One running height, y, decides where a line goes and
 * when a new page starts. The fonts are measured against the device, so that sizes follow its
 * resolution.
 */
#include "paints/color_match_chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "program/print_font.h"
#include "program/qt_canvas.h"

namespace tessaro {

namespace {

// The lines a paint's block spans from its paint line: the paint, a blank, the candidates.
constexpr int kBlockLines = 2 + kMatchRows;

}  // namespace

Status PrintColorMatchChart(QPagedPaintDevice& device, const std::vector<ChartLine>& lines) {
  QPainter painter;
  if (!painter.begin(&device)) return Status::Error("The colour match chart could not be printed.");
  const QFont titleFont = PrintFont(15, true);
  const QFont paintFont = PrintFont(11, true);
  const QFont candidateFont = PrintFont(11, false);
  const QFontMetricsF metrics(candidateFont, &device);
  const double lineHeight = metrics.lineSpacing() * 1.35;
  const double swatch = metrics.height();
  const double gap = metrics.averageCharWidth() * 1.5;
  const double indent = swatch * 2.5;
  const double pageWidth = device.width();
  const double pageHeight = device.height();

  double y = 0;
  const auto newPage = [&] {
    device.newPage();
    y = 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ChartLine& line = lines[i];
    if (line.kind == ChartLine::Kind::Blank) {
      // A page starts with text, not with the space between blocks.
      if (y > 0) y += lineHeight;
      continue;
    }
    const bool title = line.kind == ChartLine::Kind::Title;
    const QFont& font =
        title ? titleFont : (line.kind == ChartLine::Kind::Paint ? paintFont : candidateFont);
    const QFontMetricsF fontMetrics(font, &device);
    const double height = title ? fontMetrics.lineSpacing() * 1.35 : lineHeight;
    // A paint line asks for room for its whole block, 2 + 4 = 6 lines, so a page break comes
    // before the paint rather than among its candidates.
    const double needed = line.kind == ChartLine::Kind::Paint ? kBlockLines * lineHeight : height;
    // With y at 0 no page is added, so a block taller than the page does not leave an empty page
    // before it.
    if (y > 0 && y + needed > pageHeight) newPage();

    double x = line.kind == ChartLine::Kind::Candidate ? indent : 0;
    if (line.swatch) {
      const QRectF box(x, y + (height - swatch) / 2, swatch, swatch);
      painter.fillRect(box, ToQColor(*line.swatch));
      // A pen of width 0 is cosmetic: the outline stays one device pixel wide at any resolution.
      painter.setPen(QPen(Qt::black, 0));
      painter.drawRect(box);
    }
    // The text shifts by the swatch width even when the line has no swatch, so a candidate line
    // reading None lines up with the others.
    if (line.kind != ChartLine::Kind::Title) x += swatch + gap;
    // The candidates' leading blanks are shown as the indent.
    const QString text = QString::fromStdString(line.text).trimmed();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF room(x, y, pageWidth - x, height);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
    y += height;
  }
  if (!painter.end()) return Status::Error("The colour match chart could not be printed.");
  return Status::Ok();
}

ChartPage ChartPageOf(const QPageLayout& layout) {
  // fullRect includes the margins, so the paper size is not reduced by them.
  const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  return {{paper.width(), paper.height()},
          margins.left(),
          margins.top(),
          margins.right(),
          margins.bottom()};
}

}  // namespace tessaro
