#pragma once

#include <string>
#include <string_view>

#include "output/pattern_layout.h"
#include "output/pdf_writer.h"

namespace tessaro {

// What every page of the printed documents (the pattern and the mixing card) shares: lengths in
// millimetres from the page's top-left corner, the label line at the top and the text set by the
// top of its line box.

inline constexpr double kPointsPerMm = 72 / 25.4;
inline double Points(double mm) { return mm * kPointsPerMm; }

// Font sizes of the page label and of a page's heading.
inline constexpr double kLabelPoints = 9;
inline constexpr double kHeadingPoints = 12;

// The width of WinAnsi text in millimetres.
double TextWidthMm(std::string_view winAnsi, PdfFont font, double points);

// One line of WinAnsi text whose line box's top is topMm below the top of a page pageHeightMm
// high, leftMm from its left edge.
void DrawTextLine(PdfContent& content, double pageHeightMm, std::string_view winAnsi, PdfFont font,
                  double points, double leftMm, double topMm);

// The label line: the document's title at the left, "Page n of N" and then what the page holds
// (UTF-8, e.g. " — paints") at the right.
void DrawPageLabel(PdfContent& content, SizeMm page, const std::string& title, int number,
                   int count, const std::string& holds);

}  // namespace tessaro
