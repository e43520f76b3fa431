#pragma once

#include <QPageLayout>
#include <QString>
#include <filesystem>
#include <vector>

#include "paints/color_matcher.h"
#include "program/status.h"

class QPagedPaintDevice;

namespace tessaro {

// The printed colour match chart: the chart's lines in their order, one under the other, each
// paint line with a swatch of the paint's colour before its text and the candidates indented
// below it. A paint and its four candidates are kept on one page.

// Draws the lines on device (a printer or a PDF writer), starting a new page where needed.
Status PrintColorMatchChart(QPagedPaintDevice& device, const std::vector<ChartLine>& lines);

// The page layout of a chart saved as a file: A4 portrait with 15 mm margins.
QPageLayout ChartPageLayout();

// Writes the chart as a PDF file titled title, through the atomic writer.
Status SaveColorMatchChartPdf(const std::filesystem::path& path,
                              const std::vector<ChartLine>& lines, const QString& title,
                              const QPageLayout& layout = ChartPageLayout());

}  // namespace tessaro
