/*
 * Sets lines of text on a page measured in millimetres from its top, turning them into the
 * writer's points from the bottom.
 */
#include "output/print_page.h"

#include "output/pdf_text.h"

namespace tessaro {

double TextWidthMm(std::string_view winAnsi, PdfFont font, double points) {
  return TextWidth(winAnsi, MetricsOf(font), points) * kMmPerPoint;
}

void DrawTextLine(PdfContent& content, double pageHeightMm, std::string_view winAnsi, PdfFont font,
                  double points, double leftMm, double topMm) {
  // Font metrics are in thousandths of the size: an ascender of 900 at 9 points puts the baseline
  // 8.1 points below the line's top.
  const double ascender = MetricsOf(font).ascender / 1000.0 * points;
  content.beginText(font, points);
  content.textAt(Points(leftMm), Points(pageHeightMm - topMm) - ascender);
  content.showText(winAnsi);
  content.endText();
}

void DrawPageLabel(PdfContent& content, SizeMm page, const std::string& title, int number,
                   int count, const std::string& holds) {
  // DrawTextLine sets no colour, so black is chosen here for both texts.
  content.fillColor(kBlack);
  DrawTextLine(content, page.height, WinAnsiText(title), PdfFont::Regular, kLabelPoints,
               kPageMarginMm, kPageMarginMm);
  const std::string label =
      WinAnsiText("Page " + std::to_string(number) + " of " + std::to_string(count) + holds);
  const double right = page.width - kPageMarginMm;
  // Starts the label its own width left of the right margin, measured in the font and size it is
  // drawn with.
  DrawTextLine(content, page.height, label, PdfFont::Regular, kLabelPoints,
               right - TextWidthMm(label, PdfFont::Regular, kLabelPoints), kPageMarginMm);
}

}  // namespace tessaro
