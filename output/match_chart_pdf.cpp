#include "output/match_chart_pdf.h"

#include <algorithm>

#include "output/pdf_text.h"
#include "output/pdf_writer.h"
#include "output/print_page.h"
#include "program/atomic_file.h"

namespace tessaro {

namespace {

constexpr double kTitlePoints = 15;  // bold
constexpr double kLinePoints = 11;   // the paints bold, the candidates regular
// A line's height, the swatch's side and the gap from the swatch to the text, in font sizes.
constexpr double kLineHeight = 1.55;
constexpr double kSwatchSide = 1.12;
constexpr double kSwatchGap = 0.86;
// The candidates' indent, in swatch sides.
constexpr double kIndent = 2.5;
constexpr double kSwatchOutline = 0.25;
// The lines a paint's block spans from its paint line: the paint, a blank, the candidates.
constexpr int kBlockLines = 2 + kMatchRows;
constexpr char kEllipsis[] = "\x85";  // in WinAnsiEncoding

// The text cut to fit width points at a size, ending in an ellipsis where it was cut.
std::string Fitted(std::string winAnsi, PdfFont font, double points, double width) {
  const PdfFontMetrics& metrics = MetricsOf(font);
  if (TextWidth(winAnsi, metrics, points) <= width) return winAnsi;
  const double room = width - TextWidth(kEllipsis, metrics, points);
  while (!winAnsi.empty() && TextWidth(winAnsi, metrics, points) > room) winAnsi.pop_back();
  return winAnsi + kEllipsis;
}

class ChartPainter {
 public:
  ChartPainter(const ChartPage& page, const std::string& title) : page_(page), pdf_(title) {}

  std::string draw(const std::vector<ChartLine>& lines) {
    const double lineHeight = kLinePoints * kLineHeight;
    for (const ChartLine& line : lines) {
      if (line.kind == ChartLine::Kind::Blank) {
        // A page starts with text, not with the space between blocks.
        if (y_ > 0) y_ += lineHeight;
        continue;
      }
      const bool title = line.kind == ChartLine::Kind::Title;
      const double points = title ? kTitlePoints : kLinePoints;
      const double height = points * kLineHeight;
      const double needed = line.kind == ChartLine::Kind::Paint ? kBlockLines * lineHeight : height;
      if (y_ > 0 && y_ + needed > roomHeight()) newPage();
      drawLine(line, points, height);
      y_ += height;
    }
    newPage();
    return pdf_.finish();
  }

 private:
  double roomHeight() const { return Points(page_.paper.height - page_.top - page_.bottom); }
  double left() const { return Points(page_.left); }
  double right() const { return Points(page_.paper.width - page_.right); }
  // The page coordinate of a place y points below the top margin.
  double pageY(double y) const { return Points(page_.paper.height - page_.top) - y; }

  void newPage() {
    pdf_.addPage(Points(page_.paper.width), Points(page_.paper.height), content_);
    content_ = PdfContent();
    y_ = 0;
  }

  void drawLine(const ChartLine& line, double points, double height) {
    const double swatch = kLinePoints * kSwatchSide;
    double x = left() + (line.kind == ChartLine::Kind::Candidate ? swatch * kIndent : 0);
    if (line.swatch) {
      const double bottom = pageY(y_ + (height + swatch) / 2);
      content_.fillColor(*line.swatch);
      content_.rectangle(x, bottom, swatch, swatch);
      content_.fill();
      content_.strokeColor(kBlack);
      content_.lineWidth(kSwatchOutline);
      content_.rectangle(x, bottom, swatch, swatch);
      content_.stroke();
    }
    if (line.kind != ChartLine::Kind::Title) x += swatch + kLinePoints * kSwatchGap;
    const PdfFont font = line.kind == ChartLine::Kind::Candidate ? PdfFont::Regular : PdfFont::Bold;
    // The candidates' leading blanks are shown as the indent.
    const std::string text =
        WinAnsiText(line.text.substr(std::min(line.text.size(), line.text.find_first_not_of(' '))));
    // The text's line box, from the ascender to the descender, centred in the line.
    const PdfFontMetrics& metrics = MetricsOf(font);
    const double box = (metrics.ascender - metrics.descender) / 1000.0 * points;
    const double baseline = pageY(y_ + (height - box) / 2) - metrics.ascender / 1000.0 * points;
    content_.fillColor(kBlack);
    content_.beginText(font, points);
    content_.textAt(x, baseline);
    content_.showText(Fitted(text, font, points, right() - x));
    content_.endText();
  }

  ChartPage page_;
  PdfDocument pdf_;
  PdfContent content_;  // of the page being drawn
  double y_ = 0;        // below the top margin, in points
};

}  // namespace

Status SaveColorMatchChartPdf(const std::filesystem::path& path,
                              const std::vector<ChartLine>& lines, const std::string& title,
                              const ChartPage& page) {
  if (Status fonts = PdfFontsFor(path); !fonts) return fonts;
  return WriteFileAtomically(path, ChartPainter(page, title).draw(lines));
}

}  // namespace tessaro
