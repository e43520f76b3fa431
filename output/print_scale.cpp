/*
 * Draws, in a page's bottom margin, a bar of known length and a note in the same small type. Both
 * are placed upwards from the paper's bottom edge, as the writer's own coordinates run, so the
 * page's height is not needed.
 */
#include "output/print_scale.h"

#include <string>

#include "output/pdf_text.h"
#include "output/print_page.h"

namespace tessaro {

namespace {

constexpr double kBarLinePoints = 0.4;
constexpr double kScaleTextPoints = 7;
// The bar's line and the baseline of its text, above the paper's bottom edge.
constexpr double kBarAboveEdgeMm = 7;
constexpr double kTickMm = 1.5;
constexpr double kEndTickMm = 2.5;
constexpr double kTextGapMm = 1.5;

void DrawBaselineText(PdfContent& content, std::string_view winAnsi, double leftMm) {
  content.fillColor(kBlack);
  content.beginText(PdfFont::Regular, kScaleTextPoints);
  content.textAt(Points(leftMm), Points(kBarAboveEdgeMm));
  content.showText(winAnsi);
  content.endText();
}

}  // namespace

void DrawScaleBar(PdfContent& content, SizeMm page) {
  const double lengthMm = 10.0 * kScaleBarCentimetres;
  // On paper 210 mm wide the 50 mm bar runs from 80 mm to 130 mm.
  const double left = (page.width - lengthMm) / 2;
  const double y = Points(kBarAboveEdgeMm);
  content.strokeColor(kBlack);
  content.lineWidth(kBarLinePoints);
  // Butt ends stop at the line's end points, so the caps add nothing to the bar's length.
  content.lineCap(PdfLineCap::Butt);
  content.moveTo(Points(left), y);
  content.lineTo(Points(left + lengthMm), y);
  for (int cm = 0; cm <= kScaleBarCentimetres; ++cm) {
    const bool end = cm == 0 || cm == kScaleBarCentimetres;
    const double x = Points(left + 10.0 * cm);
    content.moveTo(x, y);
    content.lineTo(x, y + Points(end ? kEndTickMm : kTickMm));
  }
  // The bar and its six ticks are one path, drawn by this single stroke.
  content.stroke();
  DrawBaselineText(content, std::to_string(kScaleBarCentimetres) + " cm",
                   left + lengthMm + kTextGapMm);
}

void DrawActualSizeNote(PdfContent& content) {
  DrawBaselineText(content, WinAnsiText("Print at actual size (100 %)"), kPageMarginMm);
}

}  // namespace tessaro
