#pragma once

#include <QPageLayout>
#include <vector>

#include "output/match_chart_pdf.h"
#include "paints/color_matcher.h"
#include "program/status.h"

class QPagedPaintDevice;

namespace tessaro {

// The colour match chart on a printer: the chart's lines in their order, one under the other,
// each paint line with a swatch of the paint's colour before its text and the candidates indented
// below it. A paint and its four candidates are kept on one page. A chart printed to a file is
// written by SaveColorMatchChartPdf.

// Draws the lines on device, starting a new page where needed.
Status PrintColorMatchChart(QPagedPaintDevice& device, const std::vector<ChartLine>& lines);

// The paper and margins of a print dialog's page layout.
ChartPage ChartPageOf(const QPageLayout& layout);

}  // namespace tessaro
