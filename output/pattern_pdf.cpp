#include "output/pattern_pdf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

#include "mixing/mixed_paint.h"
#include "output/color_chart.h"
#include "output/leader_labels.h"
#include "output/output_pictures.h"
#include "output/pattern_labels.h"
#include "output/pdf_text.h"
#include "output/pdf_writer.h"
#include "output/print_page.h"
#include "output/print_scale.h"
#include "program/atomic_file.h"

namespace tessaro {

namespace {

constexpr double kOutlinePoints = 0.3;
constexpr ColorValue kOutlineColor = RGB(105, 105, 105);
constexpr ColorValue kSymbolColor = RGB(45, 45, 45);
constexpr ColorValue kMarkColor = kBlack;
constexpr double kMarkLinePoints = 0.25;
// A registration mark sits this far beside the picture, its line along the seam reaching this far
// from its centre: in the margin, clear of the picture and of the paper's unprintable edge.
constexpr double kRegistrationOffsetMm = 2.5;
constexpr double kRegistrationLineMm = 2.2;
constexpr double kRegistrationRadiusMm = 1.6;
static_assert(kRegistrationOffsetMm + kRegistrationLineMm + kPrintableEdgeMm < kPageMarginMm);
// Symbol sizes are rounded to this step, so that the PDF holds few font sizes.
constexpr double kPointStep = 0.25;

// The reference picture takes at most this share of the page's height.
constexpr double kReferenceShare = 0.5;
constexpr double kReferenceDpi = 150;
// The dot that marks a listed area.
constexpr double kListedMarkMm = 0.5;
// The line from a label outside its area into the area.
constexpr double kLeaderLinePoints = 0.2;

// Font sizes of the legend and the list.
constexpr double kLegendPoints = 9;
constexpr double kListPoints = 8;
// The distance of one line of text to the next, in font sizes.
constexpr double kLineSpacing = 1.15;

constexpr double kFlowHeadingMm = 10;
constexpr double kFlowGapMm = 2;
constexpr double kFlowColumnGapMm = 6;
constexpr double kSwatchWidthMm = 9;
constexpr double kSwatchHeightMm = 4.5;

double Millimetres(double points) { return points * kMmPerPoint; }

// The paints' labels as printed: tight boxes for the layout, in millimetres at one point.
SymbolBoxes SymbolBoxesOf(const PatternLabelSet& labels) {
  SymbolBoxes boxes;
  for (int p = 1; p <= kSymbolCount; ++p) {
    const PdfGlyphBox& box = labels[static_cast<std::size_t>(p)].box;
    boxes.box[static_cast<std::size_t>(p)] = {Millimetres((box.right - box.left) / 1000.0),
                                              Millimetres((box.top - box.bottom) / 1000.0)};
  }
  return boxes;
}

// The painted picture shrunk by a whole factor: each pixel the average of a square block of
// factor x factor pixels (a smaller one at the right and bottom edges).
Canvas Shrunk(const Canvas& painting, int factor) {
  Canvas shrunk((painting.width() + factor - 1) / factor,
                (painting.height() + factor - 1) / factor);
  for (int y = 0; y < shrunk.height(); ++y) {
    const int y1 = std::min(painting.height(), (y + 1) * factor);
    for (int x = 0; x < shrunk.width(); ++x) {
      const int x1 = std::min(painting.width(), (x + 1) * factor);
      int red = 0, green = 0, blue = 0, count = 0;
      for (int sy = y * factor; sy < y1; ++sy) {
        for (int sx = x * factor; sx < x1; ++sx) {
          const RgbComponents c = GetRgb(painting.pixel(sx, sy));
          red += c.red;
          green += c.green;
          blue += c.blue;
          ++count;
        }
      }
      shrunk.setPixel(
          x, y,
          RGB((red + count / 2) / count, (green + count / 2) / count, (blue + count / 2) / count));
    }
  }
  return shrunk;
}

// Adds the picture to the PDF: as indexes into its palette when it has no more than 256 colours
// (a painted picture has one a paint, a third of the bytes to pack), else as RGB.
int AddPicture(PdfDocument& pdf, const Canvas& picture) {
  const std::size_t count =
      static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  const ColorValue* const pixels = picture.data();
  // The palette's colours by hash, in a table twice the largest palette (open addressing).
  constexpr std::size_t kSlots = 512;
  std::array<ColorValue, kSlots> colors;
  colors.fill(kOutsideCanvas);
  std::array<unsigned char, kSlots> slotIndex{};
  std::string palette;
  std::string indexes(count, '\0');
  ColorValue last = kOutsideCanvas;
  unsigned char lastIndex = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const ColorValue color = pixels[k];
    if (color != last) {
      std::size_t slot = (static_cast<std::uint32_t>(color) * 2654435761u >> 23) % kSlots;
      while (colors[slot] != color && colors[slot] != kOutsideCanvas) slot = (slot + 1) % kSlots;
      if (colors[slot] != color) {
        if (palette.size() == 3 * 256) {
          palette.clear();
          break;
        }
        colors[slot] = color;
        slotIndex[slot] = static_cast<unsigned char>(palette.size() / 3);
        const RgbComponents c = GetRgb(color);
        for (const int part : {c.red, c.green, c.blue}) palette.push_back(static_cast<char>(part));
      }
      last = color;
      lastIndex = slotIndex[slot];
    }
    indexes[k] = static_cast<char>(lastIndex);
  }
  if (!palette.empty()) {
    return pdf.addIndexedImage(picture.width(), picture.height(), palette, indexes);
  }
  std::string rgb(3 * count, '\0');
  for (std::size_t k = 0; k < count; ++k) {
    const RgbComponents c = GetRgb(pixels[k]);
    rgb[3 * k] = static_cast<char>(c.red);
    rgb[3 * k + 1] = static_cast<char>(c.green);
    rgb[3 * k + 2] = static_cast<char>(c.blue);
  }
  return pdf.addImage(picture.width(), picture.height(), rgb);
}

// Text blocks that flow down columns and over pages: legend rows and listed areas.
struct FlowRow {
  ColorValue swatch = kBlack;
  bool hasSwatch = false;
  std::string number;  // WinAnsi; legend rows only
  std::string symbol;  // WinAnsi
  std::string text;    // WinAnsi
  double height = 0;   // mm
};

struct FlowPages {
  int columns = 1;
  double columnWidth = 0;                                  // mm
  std::vector<std::vector<std::pair<int, double>>> pages;  // per page: column and top per row
};

// How a flowed block is set: the text's size, and the width kept for the symbol before it.
struct FlowStyle {
  double points = 0;       // of the text; the number and the symbol are bold and a point larger
  double numberWidth = 0;  // mm; 0 for rows without a number
  double symbolWidth = 0;  // mm
};

// The width of the number and symbol columns, each with the gap after it.
double LabelColumnsMm(const FlowStyle& style) {
  return (style.numberWidth > 0 ? style.numberWidth + kFlowGapMm : 0) + style.symbolWidth +
         kFlowGapMm;
}

class PatternPainter {
 public:
  PatternPainter(const PatternDocument& document, const PaperSettings& paper)
      : document_(document),
        paper_(paper),
        labels_(PatternLabelsOf(document.symbols, paper.labels)),
        pdf_(document.title) {}

  std::string draw(PatternPdfSummary& summary);

 private:
  // A place on the page in millimetres from the top-left corner, in PDF points.
  double pageX(double mm) const { return Points(mm); }
  double pageY(double mm) const { return Points(layout_.page.height - mm); }
  double tileX(const PatternTile& tile, double x) const {
    return tile.leftMm + (x - tile.x0) * layout_.scale;
  }
  double tileY(const PatternTile& tile, double y) const {
    return tile.topMm + (y - tile.y0) * layout_.scale;
  }
  void newPage();
  void endPage();
  // One line of text whose line box's top is at topMm.
  void drawText(std::string_view winAnsi, PdfFont font, double points, double leftMm, double topMm);
  void drawPageLabel(const std::string& utf8);
  void drawTile(const PatternTile& tile);
  void drawOutlines(const PatternTile& tile);
  void drawSymbols(const PatternTile& tile);
  void drawSymbolsBySize(const PatternTile& tile, const std::vector<const PlacedSymbol*>& shown);
  void drawLabelBars(const PatternTile& tile, const std::vector<const PlacedSymbol*>& symbols,
                     double points);
  void drawLeaders(const PatternTile& tile);
  void drawListedMarks(const PatternTile& tile);
  void drawAlignmentMarks(const PatternTile& tile);
  void drawRegistrationMark(double xMm, double yMm, bool vertical);
  void drawReference();
  void drawMixingCard(const MixingCardPages& card);

  FlowPages flow(const std::vector<FlowRow>& rows, const FlowStyle& style) const;
  void drawFlow(const std::string& heading, const std::vector<FlowRow>& rows,
                const FlowPages& pages, const FlowStyle& style);
  std::vector<FlowRow> legendRows(const FlowStyle& style, double width) const;
  std::vector<FlowRow> listedRows(const FlowStyle& style, double width) const;
  int tileOf(double x, double y) const;
  // Where a label's text starts so that the label is centred on its symbol's spot, in points.
  struct LabelOrigin {
    double x = 0, y = 0;
  };
  LabelOrigin originOf(const PatternTile& tile, const PlacedSymbol& symbol,
                       const PatternLabel& label, double points) const;

  const PatternDocument& document_;
  PaperSettings paper_;
  PatternLabelSet labels_;
  PdfDocument pdf_;
  PdfContent content_;  // of the page being drawn
  PatternLayout layout_;
  SymbolPlan plan_;
  std::vector<LeaderLabel> leaders_;
  std::vector<BorderPath> strokes_;  // the borders joined end to end
  struct Bounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<Bounds> strokeBounds_;  // of each stroke, in canvas pixels
  int page_ = 0;
  int pageCount_ = 0;
  bool pageStarted_ = false;
};

void PatternPainter::newPage() {
  endPage();
  pageStarted_ = true;
  ++page_;
}

void PatternPainter::endPage() {
  if (!pageStarted_) return;
  pdf_.addPage(Points(layout_.page.width), Points(layout_.page.height), content_);
  content_ = PdfContent();
  pageStarted_ = false;
}

void PatternPainter::drawText(std::string_view winAnsi, PdfFont font, double points, double leftMm,
                              double topMm) {
  DrawTextLine(content_, layout_.page.height, winAnsi, font, points, leftMm, topMm);
}

void PatternPainter::drawPageLabel(const std::string& utf8) {
  DrawPageLabel(content_, layout_.page, document_.title, page_, pageCount_, utf8);
}

void PatternPainter::drawTile(const PatternTile& tile) {
  newPage();
  const bool tiled = layout_.tiles.size() > 1;
  drawPageLabel(tiled ? " \u2014 row " + std::to_string(tile.row) + ", column " +
                            std::to_string(tile.column)
                      : std::string());
  content_.save();
  // The outline's half width outside the picture is kept, so that the frame prints whole.
  const double halfLine = kOutlinePoints / 2;
  const double left = pageX(tileX(tile, tile.x0)), right = pageX(tileX(tile, tile.x1));
  const double top = pageY(tileY(tile, tile.y0)), bottom = pageY(tileY(tile, tile.y1));
  content_.rectangle(left - halfLine, bottom - halfLine, right - left + 2 * halfLine,
                     top - bottom + 2 * halfLine);
  content_.clip();
  drawOutlines(tile);
  drawSymbols(tile);
  drawLeaders(tile);
  drawListedMarks(tile);
  content_.restore();
  if (tiled) drawAlignmentMarks(tile);
  DrawScaleBar(content_, layout_.page);
  if (page_ == 1) DrawActualSizeNote(content_);
}

// Adds to the page the runs of border that reach into shown (canvas pixels): a tile's page then
// holds only the points it shows, and each run ends outside shown, where the clip hides its end.
// Tells whether there was any.
bool AddShownRuns(PdfContent& content, const BorderPath& border, double x0, double y0, double x1,
                  double y1) {
  const std::vector<LatticePoint>& points = border.points;
  if (points.size() < 2) return false;
  const std::size_t segments = border.closed ? points.size() : points.size() - 1;
  const auto reaches = [&](const LatticePoint& a, const LatticePoint& b) {
    return std::max(a.x, b.x) >= x0 && std::min(a.x, b.x) <= x1 && std::max(a.y, b.y) >= y0 &&
           std::min(a.y, b.y) <= y1;
  };
  bool drawing = false;
  std::size_t drawn = 0;
  for (std::size_t k = 0; k < segments; ++k) {
    const LatticePoint& from = points[k];
    const LatticePoint& to = points[(k + 1) % points.size()];
    if (!reaches(from, to)) {
      drawing = false;
      continue;
    }
    if (!drawing) content.moveTo(from.x, from.y);
    drawing = true;
    ++drawn;
    content.lineTo(to.x, to.y);
  }
  // A ring shown whole keeps its corner at the first point.
  if (border.closed && drawn == segments) content.closePath();
  return drawn > 0;
}

// The outlines are drawn in canvas pixels, so that the PDF holds the lattice points as short whole
// numbers and every corner exactly; the page transform places and scales them.
void PatternPainter::drawOutlines(const PatternTile& tile) {
  const double pixel = Points(layout_.scale);
  const double lineWidth = kOutlinePoints / pixel;
  // A line beyond the tile by more than its half width and its square cap does not show.
  const double margin = 1 + lineWidth;
  const double x0 = tile.x0 - margin, y0 = tile.y0 - margin;
  const double x1 = tile.x1 + margin, y1 = tile.y1 + margin;
  content_.save();
  content_.transform(pixel, 0, 0, -pixel, pageX(tileX(tile, 0)), pageY(tileY(tile, 0)));
  content_.strokeColor(kOutlineColor);
  content_.lineWidth(lineWidth);
  content_.lineCap(PdfLineCap::Square);
  content_.lineJoin(PdfLineJoin::Miter);
  bool shown = false;
  for (std::size_t i = 0; i < strokes_.size(); ++i) {
    const Bounds& b = strokeBounds_[i];
    if (b.x0 <= x1 && b.x1 >= x0 && b.y0 <= y1 && b.y1 >= y0) {
      shown = AddShownRuns(content_, strokes_[i], x0, y0, x1, y1) || shown;
    }
  }
  if (shown) content_.stroke();
  content_.restore();
}

// The symbols of one size go into the PDF as one block of text, each symbol placed on its own.
void PatternPainter::drawSymbols(const PatternTile& tile) {
  // The largest symbol reaches this far from its centre, in canvas pixels.
  const double reach = kLargestSymbolPoints * kMmPerPoint / layout_.scale;
  std::vector<const PlacedSymbol*> shown;
  for (const PlacedSymbol& symbol : plan_.placed) {
    if (symbol.x + reach < tile.x0 || symbol.x - reach > tile.x1 || symbol.y + reach < tile.y0 ||
        symbol.y - reach > tile.y1) {
      continue;
    }
    shown.push_back(&symbol);
  }
  drawSymbolsBySize(tile, shown);
}

void PatternPainter::drawSymbolsBySize(const PatternTile& tile,
                                       const std::vector<const PlacedSymbol*>& shown) {
  std::map<int, std::vector<const PlacedSymbol*>> bySize;  // in steps
  for (const PlacedSymbol* symbol : shown) {
    bySize[static_cast<int>(std::floor(symbol->points / kPointStep))].push_back(symbol);
  }
  if (bySize.empty()) return;
  content_.fillColor(kSymbolColor);
  for (const auto& [steps, symbols] : bySize) {
    const double points = steps * kPointStep;
    content_.beginText(PdfFont::Regular, points);
    for (const PlacedSymbol* symbol : symbols) {
      const PatternLabel& label = labels_[static_cast<std::size_t>(symbol->paint)];
      const LabelOrigin origin = originOf(tile, *symbol, label, points);
      content_.textAt(origin.x, origin.y);
      content_.showText(label.text);
    }
    content_.endText();
    drawLabelBars(tile, symbols, points);
  }
}

// A label placed outside its area, with its line, is drawn on the tiles that show both whole, so
// that a sheet never holds a label whose line leads off it.
void PatternPainter::drawLeaders(const PatternTile& tile) {
  std::vector<const PlacedSymbol*> labels;
  for (const LeaderLabel& leader : leaders_) {
    if (leader.shownWhole(tile)) labels.push_back(&leader.label);
  }
  if (labels.empty()) return;
  drawSymbolsBySize(tile, labels);
  content_.strokeColor(kSymbolColor);
  content_.lineWidth(kLeaderLinePoints);
  content_.lineCap(PdfLineCap::Round);
  for (const LeaderLabel& leader : leaders_) {
    if (!leader.shownWhole(tile)) continue;
    content_.moveTo(pageX(tileX(tile, leader.fromX)), pageY(tileY(tile, leader.fromY)));
    content_.lineTo(pageX(tileX(tile, leader.toX)), pageY(tileY(tile, leader.toY)));
  }
  content_.stroke();
}

// The label's tight box, its bars included, scaled to the size, is centred on the spot.
PatternPainter::LabelOrigin PatternPainter::originOf(const PatternTile& tile,
                                                     const PlacedSymbol& symbol,
                                                     const PatternLabel& label,
                                                     double points) const {
  const double scale = points / 1000;
  const PdfGlyphBox& box = label.box;
  return {pageX(tileX(tile, symbol.x)) - (box.left + box.right) / 2.0 * scale,
          pageY(tileY(tile, symbol.y)) - (box.bottom + box.top) / 2.0 * scale};
}

void PatternPainter::drawLabelBars(const PatternTile& tile,
                                   const std::vector<const PlacedSymbol*>& symbols, double points) {
  const double scale = points / 1000;
  bool any = false;
  for (const PlacedSymbol* symbol : symbols) {
    const PatternLabel& label = labels_[static_cast<std::size_t>(symbol->paint)];
    if (label.bars.empty()) continue;
    const LabelOrigin origin = originOf(tile, *symbol, label, points);
    for (const PdfGlyphBox& bar : label.bars) {
      content_.rectangle(origin.x + bar.left * scale, origin.y + bar.bottom * scale,
                         (bar.right - bar.left) * scale, (bar.top - bar.bottom) * scale);
    }
    any = true;
  }
  if (any) content_.fill();
}

// A listed area gets a dot where its symbol would go, so that the list's place is easy to find,
// where the dot fits inside the area.
void PatternPainter::drawListedMarks(const PatternTile& tile) {
  content_.fillColor(kSymbolColor);
  const double radius = Points(kListedMarkMm / 2);
  for (const PlacedSymbol& area : plan_.listed) {
    const double roomMm =
        document_.geometry.areas[static_cast<std::size_t>(area.area)].bestRoom * layout_.scale;
    if (roomMm < 1.4 * kListedMarkMm || area.x < tile.x0 || area.x > tile.x1 || area.y < tile.y0 ||
        area.y > tile.y1) {
      continue;
    }
    content_.ellipse(pageX(tileX(tile, area.x)), pageY(tileY(tile, area.y)), radius, radius);
    content_.fill();
  }
}

// Where two tiles overlap, both carry the same marks at the middle of the shared strip: a crop
// line and a registration target in the margin beside the picture, so that the sheets can be
// cut there or laid over each other.
void PatternPainter::drawAlignmentMarks(const PatternTile& tile) {
  const auto& tiles = layout_.tiles;
  const auto at = [&](int row, int column) -> const PatternTile& {
    return tiles[static_cast<std::size_t>((row - 1) * layout_.columns + (column - 1))];
  };
  std::vector<double> seamsX;
  if (tile.column > 1) seamsX.push_back((tile.x0 + at(tile.row, tile.column - 1).x1) / 2);
  if (tile.column < layout_.columns)
    seamsX.push_back((at(tile.row, tile.column + 1).x0 + tile.x1) / 2);
  std::vector<double> seamsY;
  if (tile.row > 1) seamsY.push_back((tile.y0 + at(tile.row - 1, tile.column).y1) / 2);
  if (tile.row < layout_.rows) seamsY.push_back((at(tile.row + 1, tile.column).y0 + tile.y1) / 2);

  content_.strokeColor(kMarkColor);
  content_.lineWidth(kMarkLinePoints);
  content_.lineCap(PdfLineCap::Square);
  const double right = tileX(tile, tile.x1), bottom = tileY(tile, tile.y1);
  for (const double x : seamsX) {
    drawRegistrationMark(tileX(tile, x), bottom + kRegistrationOffsetMm, true);
  }
  for (const double y : seamsY) {
    drawRegistrationMark(right + kRegistrationOffsetMm, tileY(tile, y), false);
  }
}

void PatternPainter::drawRegistrationMark(double xMm, double yMm, bool vertical) {
  const double x = pageX(xMm), y = pageY(yMm);
  const double radius = Points(kRegistrationRadiusMm);
  const double line = Points(kRegistrationLineMm);
  content_.ellipse(x, y, radius, radius);
  const double longX = vertical ? 0 : line, longY = vertical ? line : 0;
  const double shortX = vertical ? radius : 0, shortY = vertical ? 0 : radius;
  content_.moveTo(x - longX, y - longY);
  content_.lineTo(x + longX, y + longY);
  content_.moveTo(x - shortX, y - shortY);
  content_.lineTo(x + shortX, y + shortY);
  content_.stroke();
}

FlowPages PatternPainter::flow(const std::vector<FlowRow>& rows, const FlowStyle& style) const {
  FlowPages pages;
  const double roomWidth = layout_.page.width - 2 * kPageMarginMm;
  const double top = PictureTopMm() + kFlowHeadingMm;
  const double bottom = layout_.page.height - kPageMarginMm;
  double widest = 0;
  for (const FlowRow& row : rows) {
    widest = std::max(widest, TextWidthMm(row.text, PdfFont::Regular, style.points));
  }
  const double lead = kSwatchWidthMm + kFlowGapMm + LabelColumnsMm(style);
  const double gap = kFlowColumnGapMm;
  pages.columns = std::clamp(static_cast<int>((roomWidth + gap) / (lead + widest + gap)), 1, 3);
  pages.columnWidth = (roomWidth - gap * (pages.columns - 1)) / pages.columns;
  int column = 0;
  double y = top;
  pages.pages.emplace_back();
  for (const FlowRow& row : rows) {
    if (y + row.height > bottom && y > top) {
      y = top;
      if (++column == pages.columns) {
        column = 0;
        pages.pages.emplace_back();
      }
    }
    pages.pages.back().emplace_back(column, y);
    y += row.height;
  }
  return pages;
}

void PatternPainter::drawFlow(const std::string& heading, const std::vector<FlowRow>& rows,
                              const FlowPages& pages, const FlowStyle& style) {
  std::string lowered = heading;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const double lineMm = Millimetres(style.points * kLineSpacing);
  std::size_t next = 0;
  for (const auto& placements : pages.pages) {
    newPage();
    drawPageLabel(" \u2014 " + lowered);
    drawText(WinAnsiText(heading), PdfFont::Bold, kHeadingPoints, kPageMarginMm, PictureTopMm());
    for (const auto& [column, top] : placements) {
      const FlowRow& row = rows[next++];
      double x = kPageMarginMm + column * (pages.columnWidth + kFlowColumnGapMm);
      const double right = x + pages.columnWidth;
      if (row.hasSwatch) {
        content_.fillColor(row.swatch);
        content_.rectangle(pageX(x), pageY(top + 0.5 + kSwatchHeightMm), Points(kSwatchWidthMm),
                           Points(kSwatchHeightMm));
        content_.fill();
        content_.strokeColor(kBlack);
        content_.lineWidth(kMarkLinePoints);
        content_.rectangle(pageX(x), pageY(top + 0.5 + kSwatchHeightMm), Points(kSwatchWidthMm),
                           Points(kSwatchHeightMm));
        content_.stroke();
      }
      x += kSwatchWidthMm + kFlowGapMm;
      content_.fillColor(kBlack);
      if (style.numberWidth > 0) {
        drawText(row.number, PdfFont::Bold, style.points + 1, x, top);
        x += style.numberWidth + kFlowGapMm;
      }
      drawText(row.symbol, PdfFont::Bold, style.points + 1, x, top);
      x += style.symbolWidth + kFlowGapMm;
      const std::vector<std::string> lines =
          WrapText(row.text, MetricsOf(PdfFont::Regular), style.points, Points(right - x));
      for (std::size_t k = 0; k < lines.size(); ++k) {
        drawText(lines[k], PdfFont::Regular, style.points, x, top + lineMm * k);
      }
    }
  }
}

// A row is as high as its wrapped text, and a swatch's row at least as high as the swatch.
double RowHeightMm(const std::string& text, const FlowStyle& style, double width) {
  const std::size_t lines =
      WrapText(text, MetricsOf(PdfFont::Regular), style.points, Points(width)).size();
  return Millimetres(style.points * kLineSpacing) * static_cast<double>(lines);
}

std::vector<FlowRow> PatternPainter::legendRows(const FlowStyle& style, double width) const {
  std::vector<FlowRow> rows;
  for (const LegendEntry& entry : document_.legend) {
    FlowRow row;
    row.swatch = entry.color;
    row.hasSwatch = true;
    row.number = WinAnsiText(entry.number);
    row.symbol = WinAnsiText(entry.symbol);
    row.text = WinAnsiText(entry.description);
    row.height = std::max(kSwatchHeightMm + 1.5, RowHeightMm(row.text, style, width) + 1.5);
    rows.push_back(std::move(row));
  }
  return rows;
}

int PatternPainter::tileOf(double x, double y) const {
  for (std::size_t i = 0; i < layout_.tiles.size(); ++i) {
    const PatternTile& tile = layout_.tiles[i];
    if (x >= tile.x0 && x < tile.x1 && y >= tile.y0 && y < tile.y1) return static_cast<int>(i);
  }
  return 0;
}

std::vector<FlowRow> PatternPainter::listedRows(const FlowStyle& style, double width) const {
  std::vector<FlowRow> rows;
  for (const PlacedSymbol& area : plan_.listed) {
    const int index = tileOf(area.x, area.y);
    const PatternTile& tile = layout_.tiles[static_cast<std::size_t>(index)];
    FlowRow row;
    row.symbol = labels_[static_cast<std::size_t>(area.paint)].text;
    row.text = "page " + std::to_string(index + 1) + ": " +
               std::to_string(std::lround((area.x - tile.x0) * layout_.scale)) +
               " mm from the left, " +
               std::to_string(std::lround((area.y - tile.y0) * layout_.scale)) + " mm down";
    row.height = RowHeightMm(row.text, style, width) + 0.8;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The painted picture, small: a colour guide, not a pattern. It is stored at no less than
// kReferenceDpi of its printed size and below twice that, which keeps the file and the time to
// write it small.
void PatternPainter::drawReference() {
  newPage();
  drawPageLabel(" \u2014 painted picture");
  const Canvas& painting = document_.painting;
  if (painting.empty()) return;
  const SizeMm room = PictureRoomMm(layout_.page);
  const double scale =
      std::min(room.width / painting.width(), room.height * kReferenceShare / painting.height());
  const double width = painting.width() * scale, height = painting.height() * scale;
  const double left = kPageMarginMm + (room.width - width) / 2;
  const int printedWidth = static_cast<int>(std::ceil(width / 25.4 * kReferenceDpi));
  // Shrunk by the largest whole factor that leaves it at least printedWidth pixels wide.
  const int factor = std::max(1, painting.width() / std::max(1, printedWidth));
  const int image = AddPicture(pdf_, factor == 1 ? painting : Shrunk(painting, factor));
  content_.image(image, pageX(left), pageY(PictureTopMm() + height), Points(width), Points(height));
}

void PatternPainter::drawMixingCard(const MixingCardPages& card) {
  for (int k = 0; k < card.count(); ++k) {
    newPage();
    drawPageLabel(" \u2014 mixing card");
    card.draw(k, content_);
  }
}

std::string PatternPainter::draw(PatternPdfSummary& summary) {
  const SymbolBoxes boxes = SymbolBoxesOf(labels_);
  layout_ = PlanPatternLayout(document_.geometry, paper_, boxes);
  plan_ = PlanSymbols(document_.geometry, layout_.scale, boxes);
  leaders_ = PlaceLeaderLabels(document_.geometry, layout_, boxes, plan_);
  strokes_ = JoinBorders(document_.geometry.borders);
  strokeBounds_.reserve(strokes_.size());
  for (const BorderPath& border : strokes_) {
    int x0 = document_.geometry.width, y0 = document_.geometry.height, x1 = 0, y1 = 0;
    for (const LatticePoint& point : border.points) {
      x0 = std::min(x0, point.x);
      y0 = std::min(y0, point.y);
      x1 = std::max(x1, point.x);
      y1 = std::max(y1, point.y);
    }
    // A straight run is a line; it still touches the tiles it crosses.
    strokeBounds_.push_back({x0 - 0.5, y0 - 0.5, x1 + 0.5, y1 + 0.5});
  }

  const double symbolWidth = TextWidthMm("W", PdfFont::Bold, kLegendPoints + 1) * 1.3;
  const double numberWidth = TextWidthMm("50", PdfFont::Bold, kLegendPoints + 1) * 1.15;
  const FlowStyle legendStyle{kLegendPoints, numberWidth, symbolWidth};
  // A listed area shows the label the drawing would have shown.
  const double listedWidth = paper_.labels == PatternLabels::Numbers ? numberWidth : symbolWidth;
  const FlowStyle listStyle{kListPoints, 0, listedWidth};
  const double fullWidth = layout_.page.width - 2 * kPageMarginMm - kSwatchWidthMm - kFlowGapMm -
                           LabelColumnsMm(legendStyle);
  // The rows are measured at the widest column; flow() then splits them into columns only when
  // every row fits a narrower one unbroken.
  const std::vector<FlowRow> legend = legendRows(legendStyle, fullWidth);
  const FlowPages legendPages = flow(legend, legendStyle);
  const std::vector<FlowRow> listed = listedRows(listStyle, fullWidth);
  const FlowPages listedPages = flow(listed, listStyle);
  const MixingCardPages card(document_.mixingCard, layout_.page);
  pageCount_ = static_cast<int>(layout_.tiles.size() + legendPages.pages.size()) +
               (listed.empty() ? 0 : static_cast<int>(listedPages.pages.size())) + 1 + card.count();

  for (const PatternTile& tile : layout_.tiles) drawTile(tile);
  drawFlow("Paints", legend, legendPages, legendStyle);
  if (!listed.empty()) drawFlow("Areas too small for their symbol", listed, listedPages, listStyle);
  drawReference();
  drawMixingCard(card);
  endPage();
  summary.pages = page_;
  summary.mixingCardPages = card.count();
  summary.layout = layout_;
  summary.symbols = plan_;
  summary.leaders = leaders_;
  return pdf_.finish();
}

}  // namespace

std::string PatternPdfFileName(const std::string& photoName, int stippleSize) {
  return photoName + " " + OutputLevelWord(stippleSize) + " Pattern.pdf";
}

std::string AreasText(int areas) {
  return std::to_string(areas) + (areas == 1 ? " area" : " areas") + " to paint";
}

PatternDocument PatternDocumentOf(ProgramData& data, Progress& progress) {
  PatternDocument document;
  document.title = data.PhotoName + " \u2014 " + OutputLevelWord(data.StippleSize) + " pattern";
  document.geometry = TracePatternGeometry(data, progress);
  document.symbols = data.symbols;
  const std::vector<std::int32_t> stipples = CountStipples(data);
  // The areas to paint are those the numbering gives a symbol, as on the sheet.
  std::vector<int> areas(static_cast<std::size_t>(data.PaintColors.count()) + 1, 0);
  std::vector<bool> counted(document.geometry.areas.size(), false);
  for (const SymbolSpot& spot : document.geometry.symbols) {
    if (counted[static_cast<std::size_t>(spot.area)]) continue;
    counted[static_cast<std::size_t>(spot.area)] = true;
    if (spot.paint >= 1 && spot.paint <= data.PaintColors.count()) {
      ++areas[static_cast<std::size_t>(spot.paint)];
    }
  }
  for (int p = 1; p <= data.PaintColors.count(); ++p) {
    const PaintRecord& paint = data.PaintColors[p];
    const float share =
        PaintShare(stipples[static_cast<std::size_t>(p)], data.GridColumns, data.GridRows);
    LegendEntry entry;
    entry.color = paint.color();
    const bool labelled = p <= kSymbolCount;
    entry.number = labelled ? std::to_string(p) : std::string(kNoSymbolRowMark);
    entry.symbol = labelled
                       ? std::string(1, data.symbols.PaintSymbolChars[static_cast<std::size_t>(p)])
                       : std::string(kNoSymbolRowMark);
    entry.areas = areas[static_cast<std::size_t>(p)];
    entry.description = DescribePaint(paint, share).text() + " \u2014 " + AreasText(entry.areas);
    // A mixed colour's recipe follows its description in the same row, wrapped with it.
    if (paint.mixed()) entry.description += " \u2014 " + RecipeText(paint);
    document.legend.push_back(entry);
  }
  document.painting = data.WorkFrame;
  document.mixingCard = MixingCardOf(data);
  return document;
}

Status WritePatternPdf(const std::filesystem::path& path, const PatternDocument& document,
                       const PaperSettings& paper, PatternPdfSummary* summary) {
  if (Status fonts = PdfFontsFor(path); !fonts) return fonts;
  PatternPdfSummary drawn;
  const std::string bytes = PatternPainter(document, paper).draw(drawn);
  if (Status s = WriteFileAtomically(path, bytes); !s) return s;
  if (summary != nullptr) *summary = std::move(drawn);
  return Status::Ok();
}

Status SavePatternPdf(ProgramData& data, const std::filesystem::path& path,
                      const PaperSettings& paper, Progress& progress, PatternPdfSummary* summary) {
  progress.caption("Saving Pattern as PDF, Please Wait....");
  const PatternDocument document = PatternDocumentOf(data, progress);
  const Status written = WritePatternPdf(path, document, paper, summary);
  progress.caption("Tessaro -" + data.PhotoName);
  return written;
}

}  // namespace tessaro
