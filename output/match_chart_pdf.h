#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "output/pattern_layout.h"
#include "paints/color_matcher.h"
#include "program/status.h"

namespace tessaro {

// The colour match chart as a PDF file: the chart's lines in their order, one under the other,
// each paint line with a swatch of the paint's colour before its text and the candidates indented
// below it, in Liberation Sans (the title and the paints in bold). A paint and its four candidates
// are kept on one page; a line too long for the page ends in an ellipsis.

// The paper and its margins, in millimetres; A4 portrait with 15 mm margins unless a print
// dialog chose otherwise.
struct ChartPage {
  SizeMm paper{210, 297};
  double left = 15, top = 15, right = 15, bottom = 15;
};

// Writes the chart as a PDF file titled title (UTF-8), through the atomic writer.
Status SaveColorMatchChartPdf(const std::filesystem::path& path,
                              const std::vector<ChartLine>& lines, const std::string& title,
                              const ChartPage& page = {});

}  // namespace tessaro
