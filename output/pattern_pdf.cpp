#include "output/pattern_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <map>

#include "output/color_chart.h"
#include "output/output_pictures.h"
#include "program/atomic_file.h"
#include "program/print_font.h"
#include "program/qt_canvas.h"

namespace tessaro {

namespace {

// Device units per inch of the PDF: fine enough for hairlines and small text.
constexpr int kResolution = 1200;
constexpr double kUnitsPerMm = kResolution / 25.4;
constexpr double kUnitsPerPoint = kResolution / 72.0;

constexpr double kOutlinePoints = 0.3;
const QColor kOutlineColor(105, 105, 105);
const QColor kSymbolColor(45, 45, 45);
const QColor kMarkColor(0, 0, 0);
// Symbol sizes are rounded to this step, so that the PDF holds few font sizes.
constexpr double kPointStep = 0.25;

// The reference picture takes at most this share of the page's height.
constexpr double kReferenceShare = 0.5;
constexpr double kReferenceDpi = 150;
// The dot that marks a listed area.
constexpr double kListedMarkMm = 0.5;

double Units(double mm) { return mm * kUnitsPerMm; }

QString SymbolText(const PaintSymbols& symbols, int paint) {
  return QString(QChar::fromLatin1(symbols.PaintSymbolChars[static_cast<std::size_t>(paint)]));
}

// The symbols' tight boxes at a large size, for centring them exactly on their spots.
constexpr double kMeasurePoints = 100;

struct GlyphShapes {
  QRawFont font;
  std::array<quint32, kSymbolCount + 1> index{};  // of each paint's symbol in the font
  std::array<QRectF, kSymbolCount + 1> box;       // at kMeasurePoints, in device units
};

GlyphShapes MeasureGlyphs(const PaintSymbols& symbols, QPaintDevice* device) {
  GlyphShapes shapes;
  const QFont font = PrintFont(kMeasurePoints);
  shapes.font = QRawFont::fromFont(font);
  const QFontMetricsF metrics(font, device);
  for (int p = 1; p <= kSymbolCount; ++p) {
    const QString text = SymbolText(symbols, p);
    const QList<quint32> indexes = shapes.font.glyphIndexesForString(text);
    shapes.index[static_cast<std::size_t>(p)] = indexes.isEmpty() ? 0 : indexes.front();
    shapes.box[static_cast<std::size_t>(p)] = metrics.tightBoundingRect(text);
  }
  return shapes;
}

class PatternPainter {
 public:
  PatternPainter(QPdfWriter& writer, const PatternDocument& document, const PaperSettings& paper)
      : writer_(writer), document_(document), paper_(paper) {}

  Status draw(PatternPdfSummary& summary);

 private:
  QPointF toPage(const PatternTile& tile, double x, double y) const {
    return {Units(tile.leftMm + (x - tile.x0) * layout_.scale),
            Units(tile.topMm + (y - tile.y0) * layout_.scale)};
  }
  void newPage();
  void drawPageLabel(const QString& text);
  void drawTile(const PatternTile& tile);
  void drawOutlines(const PatternTile& tile);
  void drawSymbols(const PatternTile& tile);
  void drawListedMarks(const PatternTile& tile);
  void drawAlignmentMarks(const PatternTile& tile);
  void drawRegistrationMark(QPointF centre, bool vertical);
  void drawReference();

  // Text blocks that flow down columns and over pages: legend rows and listed areas.
  struct FlowRow {
    ColorValue swatch = kBlack;
    bool hasSwatch = false;
    QString symbol;
    QString text;
    double height = 0;  // device units
  };
  struct FlowPages {
    int columns = 1;
    double columnWidth = 0;
    std::vector<std::vector<std::pair<int, double>>> pages;  // per page: column and top per row
  };
  FlowPages flow(const std::vector<FlowRow>& rows, const QFont& font, double symbolWidth) const;
  void drawFlow(const QString& heading, const std::vector<FlowRow>& rows, const FlowPages& pages,
                const QFont& font, double symbolWidth);
  std::vector<FlowRow> legendRows(const QFont& font, double width) const;
  std::vector<FlowRow> listedRows(const QFont& font, double width) const;
  int tileOf(double x, double y) const;

  QPdfWriter& writer_;
  const PatternDocument& document_;
  PaperSettings paper_;
  QPainter painter_;
  PatternLayout layout_;
  SymbolPlan plan_;
  GlyphShapes glyphs_;
  std::vector<BorderPath> strokes_;   // the borders joined end to end
  std::vector<QRectF> strokeBounds_;  // of each stroke, in canvas pixels
  int page_ = 0;
  int pageCount_ = 0;
  bool pageStarted_ = false;
};

constexpr double kFlowHeadingMm = 10;
constexpr double kFlowGapMm = 2;
constexpr double kSwatchWidthMm = 9;
constexpr double kSwatchHeightMm = 4.5;
constexpr double kLegendPoints = 9;
constexpr double kListPoints = 8;

void PatternPainter::newPage() {
  if (pageStarted_) writer_.newPage();
  pageStarted_ = true;
  ++page_;
}

void PatternPainter::drawPageLabel(const QString& text) {
  painter_.setPen(Qt::black);
  painter_.setFont(PrintFont(9));
  const QRectF band(Units(kPageMarginMm), Units(kPageMarginMm),
                    Units(layout_.page.width - 2 * kPageMarginMm), Units(kPageLabelMm));
  painter_.drawText(band, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(document_.title));
  painter_.drawText(band, Qt::AlignRight | Qt::AlignTop,
                    QStringLiteral("Page %1 of %2").arg(page_).arg(pageCount_) + text);
}

void PatternPainter::drawTile(const PatternTile& tile) {
  newPage();
  const bool tiled = layout_.tiles.size() > 1;
  drawPageLabel(tiled ? QStringLiteral(" \u2014 row %1, column %2").arg(tile.row).arg(tile.column)
                      : QString());
  painter_.save();
  const QPointF topLeft = toPage(tile, tile.x0, tile.y0);
  const QPointF bottomRight = toPage(tile, tile.x1, tile.y1);
  // The outline's half width outside the picture is kept, so that the frame prints whole.
  const double halfLine = kOutlinePoints * kUnitsPerPoint / 2;
  painter_.setClipRect(
      QRectF(topLeft, bottomRight).adjusted(-halfLine, -halfLine, halfLine, halfLine));
  drawOutlines(tile);
  drawSymbols(tile);
  drawListedMarks(tile);
  painter_.restore();
  if (tiled) drawAlignmentMarks(tile);
}

// Adds to path the runs of border that reach into shown: a tile's page then holds only the points
// it shows, and each run ends outside shown, where the clip hides its end.
void AddShownRuns(QPainterPath& path, const BorderPath& border, const QRectF& shown) {
  const std::vector<LatticePoint>& points = border.points;
  if (points.size() < 2) return;
  const std::size_t segments = border.closed ? points.size() : points.size() - 1;
  const auto reaches = [&](const LatticePoint& a, const LatticePoint& b) {
    return std::max(a.x, b.x) >= shown.left() && std::min(a.x, b.x) <= shown.right() &&
           std::max(a.y, b.y) >= shown.top() && std::min(a.y, b.y) <= shown.bottom();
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
    if (!drawing) path.moveTo(from.x, from.y);
    drawing = true;
    ++drawn;
    path.lineTo(to.x, to.y);
  }
  // A ring shown whole keeps its corner at the first point.
  if (border.closed && drawn == segments) path.closeSubpath();
}

// The outlines are drawn in canvas pixels, so that the PDF holds the lattice points as short whole
// numbers and every corner exactly; the page transform places and scales them.
void PatternPainter::drawOutlines(const PatternTile& tile) {
  const double pixel = Units(layout_.scale);
  const double lineWidth = kOutlinePoints * kUnitsPerPoint / pixel;
  // A line beyond the tile by more than its half width and its square cap does not show.
  const double margin = 1 + lineWidth;
  const QRectF reach = QRectF(QPointF(tile.x0, tile.y0), QPointF(tile.x1, tile.y1))
                           .adjusted(-margin, -margin, margin, margin);
  QPainterPath path;
  for (std::size_t i = 0; i < strokes_.size(); ++i) {
    if (strokeBounds_[i].intersects(reach)) AddShownRuns(path, strokes_[i], reach);
  }
  QPen pen(kOutlineColor, lineWidth);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.save();
  painter_.translate(toPage(tile, 0, 0));
  painter_.scale(pixel, pixel);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPath(path);
  painter_.restore();
}

// The symbols of one size go into the PDF as one run of glyphs, each glyph placed on its own:
// text without the cost of laying out every character as a string of its own.
void PatternPainter::drawSymbols(const PatternTile& tile) {
  painter_.setPen(kSymbolColor);
  // The largest symbol reaches this far from its centre, in canvas pixels.
  const double reach = kLargestSymbolPoints * kMmPerPoint / layout_.scale;
  std::map<int, std::pair<QList<quint32>, QList<QPointF>>> runs;  // by size in steps
  for (const PlacedSymbol& symbol : plan_.placed) {
    if (symbol.x + reach < tile.x0 || symbol.x - reach > tile.x1 || symbol.y + reach < tile.y0 ||
        symbol.y - reach > tile.y1) {
      continue;
    }
    const int steps = static_cast<int>(std::floor(symbol.points / kPointStep));
    // The glyph's tight box, scaled to the size, is centred on the spot.
    const auto paint = static_cast<std::size_t>(symbol.paint);
    const double factor = steps * kPointStep / kMeasurePoints;
    auto& [glyphs, positions] = runs[steps];
    glyphs.push_back(glyphs_.index[paint]);
    // Whole device units (1/1200 inch) keep the PDF's glyph offsets short.
    const QPointF at = toPage(tile, symbol.x, symbol.y) - glyphs_.box[paint].center() * factor;
    positions.push_back(QPointF(std::round(at.x()), std::round(at.y())));
  }
  for (const auto& [steps, run] : runs) {
    QRawFont font = glyphs_.font;
    font.setPixelSize(steps * kPointStep * kUnitsPerPoint);
    QGlyphRun glyphRun;
    glyphRun.setRawFont(font);
    glyphRun.setGlyphIndexes(run.first);
    glyphRun.setPositions(run.second);
    painter_.drawGlyphRun(QPointF(0, 0), glyphRun);
  }
}

// A listed area gets a dot where its symbol would go, so that the list's place is easy to find,
// where the dot fits inside the area.
void PatternPainter::drawListedMarks(const PatternTile& tile) {
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(kSymbolColor);
  for (const PlacedSymbol& area : plan_.listed) {
    const double roomMm =
        document_.geometry.areas[static_cast<std::size_t>(area.area)].bestRoom * layout_.scale;
    if (roomMm < 1.4 * kListedMarkMm || area.x < tile.x0 || area.x > tile.x1 || area.y < tile.y0 ||
        area.y > tile.y1) {
      continue;
    }
    painter_.drawEllipse(toPage(tile, area.x, area.y), Units(kListedMarkMm / 2),
                         Units(kListedMarkMm / 2));
  }
  painter_.setBrush(Qt::NoBrush);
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

  painter_.setPen(QPen(kMarkColor, 0.25 * kUnitsPerPoint));
  painter_.setBrush(Qt::NoBrush);
  const QPointF bottomRight = toPage(tile, tile.x1, tile.y1);
  for (const double x : seamsX) {
    const double pageX = toPage(tile, x, tile.y0).x();
    drawRegistrationMark(QPointF(pageX, bottomRight.y() + Units(5)), true);
  }
  for (const double y : seamsY) {
    const double pageY = toPage(tile, tile.x0, y).y();
    drawRegistrationMark(QPointF(bottomRight.x() + Units(5), pageY), false);
  }
}

void PatternPainter::drawRegistrationMark(QPointF centre, bool vertical) {
  const double radius = Units(1.6);
  const double line = Units(3.5);
  painter_.drawEllipse(centre, radius, radius);
  if (vertical) {
    painter_.drawLine(centre + QPointF(0, -line), centre + QPointF(0, line));
    painter_.drawLine(centre + QPointF(-radius, 0), centre + QPointF(radius, 0));
  } else {
    painter_.drawLine(centre + QPointF(-line, 0), centre + QPointF(line, 0));
    painter_.drawLine(centre + QPointF(0, -radius), centre + QPointF(0, radius));
  }
}

PatternPainter::FlowPages PatternPainter::flow(const std::vector<FlowRow>& rows, const QFont& font,
                                               double symbolWidth) const {
  FlowPages pages;
  const double roomWidth = Units(layout_.page.width - 2 * kPageMarginMm);
  const double top = Units(PictureTopMm() + kFlowHeadingMm);
  const double bottom = Units(layout_.page.height - kPageMarginMm);
  const QFontMetricsF metrics(font, &writer_);
  double widest = 0;
  for (const FlowRow& row : rows) widest = std::max(widest, metrics.horizontalAdvance(row.text));
  const double lead = Units(kSwatchWidthMm + kFlowGapMm) + symbolWidth + Units(kFlowGapMm);
  const double gap = Units(6);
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

void PatternPainter::drawFlow(const QString& heading, const std::vector<FlowRow>& rows,
                              const FlowPages& pages, const QFont& font, double symbolWidth) {
  const double gap = Units(6);
  std::size_t next = 0;
  for (const auto& placements : pages.pages) {
    newPage();
    drawPageLabel(QStringLiteral(" \u2014 ") + heading.toLower());
    painter_.setFont(PrintFont(12, true));
    painter_.drawText(QRectF(Units(kPageMarginMm), Units(PictureTopMm()),
                             Units(layout_.page.width - 2 * kPageMarginMm), Units(kFlowHeadingMm)),
                      Qt::AlignLeft | Qt::AlignTop, heading);
    for (const auto& [column, top] : placements) {
      const FlowRow& row = rows[next++];
      double x = Units(kPageMarginMm) + column * (pages.columnWidth + gap);
      const double right = x + pages.columnWidth;
      if (row.hasSwatch) {
        const QRectF swatch(x, top + Units(0.5), Units(kSwatchWidthMm), Units(kSwatchHeightMm));
        painter_.fillRect(swatch, ToQColor(row.swatch));
        painter_.setPen(QPen(Qt::black, 0.25 * kUnitsPerPoint));
        painter_.drawRect(swatch);
      }
      x += Units(kSwatchWidthMm + kFlowGapMm);
      painter_.setPen(Qt::black);
      painter_.setFont(PrintFont(font.pointSizeF() + 1, true));
      painter_.drawText(QRectF(x, top, symbolWidth, row.height), Qt::AlignLeft | Qt::AlignTop,
                        row.symbol);
      x += symbolWidth + Units(kFlowGapMm);
      painter_.setFont(font);
      painter_.drawText(QRectF(x, top, right - x, row.height),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.text);
    }
  }
}

std::vector<PatternPainter::FlowRow> PatternPainter::legendRows(const QFont& font,
                                                                double width) const {
  std::vector<FlowRow> rows;
  const QFontMetricsF metrics(font, &writer_);
  for (const LegendEntry& entry : document_.legend) {
    FlowRow row;
    row.swatch = entry.color;
    row.hasSwatch = true;
    row.symbol = QString::fromStdString(entry.symbol);
    row.text = QString::fromStdString(entry.description);
    rows.push_back(row);
  }
  for (FlowRow& row : rows) {
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, row.text);
    row.height = std::max(Units(kSwatchHeightMm + 1.5), needed.height() + Units(1.5));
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

std::vector<PatternPainter::FlowRow> PatternPainter::listedRows(const QFont& font,
                                                                double width) const {
  std::vector<FlowRow> rows;
  const QFontMetricsF metrics(font, &writer_);
  for (const PlacedSymbol& area : plan_.listed) {
    const int index = tileOf(area.x, area.y);
    const PatternTile& tile = layout_.tiles[static_cast<std::size_t>(index)];
    FlowRow row;
    row.symbol = SymbolText(document_.symbols, area.paint);
    row.text = QStringLiteral("page %1: %2 mm from the left, %3 mm down")
                   .arg(index + 1)
                   .arg(std::lround((area.x - tile.x0) * layout_.scale))
                   .arg(std::lround((area.y - tile.y0) * layout_.scale));
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, row.text);
    row.height = needed.height() + Units(0.8);
    rows.push_back(row);
  }
  return rows;
}

// The painted picture, small: a colour guide, not a pattern. It is stored at no more than
// kReferenceDpi of its printed size, which keeps the file and the time to write it small.
void PatternPainter::drawReference() {
  newPage();
  drawPageLabel(QStringLiteral(" \u2014 painted picture"));
  QImage image = ImageFromCanvas(document_.painting);
  if (image.isNull()) return;
  const SizeMm room = PictureRoomMm(layout_.page);
  const double scale =
      std::min(room.width / image.width(), room.height * kReferenceShare / image.height());
  const QRectF target(Units(kPageMarginMm + (room.width - image.width() * scale) / 2),
                      Units(PictureTopMm()), Units(image.width() * scale),
                      Units(image.height() * scale));
  const int printedWidth =
      static_cast<int>(std::ceil(image.width() * scale / 25.4 * kReferenceDpi));
  if (printedWidth < image.width()) {
    image = image.scaledToWidth(printedWidth, Qt::SmoothTransformation);
  }
  painter_.drawImage(target, image);
}

Status PatternPainter::draw(PatternPdfSummary& summary) {
  glyphs_ = MeasureGlyphs(document_.symbols, &writer_);
  SymbolBoxes boxes;
  for (int p = 1; p <= kSymbolCount; ++p) {
    const QRectF& box = glyphs_.box[static_cast<std::size_t>(p)];
    boxes.box[static_cast<std::size_t>(p)] = {box.width() / kUnitsPerMm / kMeasurePoints,
                                              box.height() / kUnitsPerMm / kMeasurePoints};
  }
  layout_ = PlanPatternLayout(document_.geometry, paper_, boxes);
  plan_ = PlanSymbols(document_.geometry, layout_.scale, boxes);
  const SizeMm size = PaperSizeMm(paper_.paper);
  writer_.setPageLayout(
      QPageLayout(QPageSize(QSizeF(size.width, size.height), QPageSize::Millimeter, QString(),
                            QPageSize::FuzzyOrientationMatch),
                  layout_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  if (!painter_.begin(&writer_)) return Status::Error("the PDF could not be drawn");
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
    strokeBounds_.emplace_back(QPointF(x0 - 0.5, y0 - 0.5), QPointF(x1 + 0.5, y1 + 0.5));
  }

  const QFont legendFont = PrintFont(kLegendPoints);
  const QFont listFont = PrintFont(kListPoints);
  const double symbolWidth =
      QFontMetricsF(PrintFont(kLegendPoints + 1, true), &writer_).horizontalAdvance('W') * 1.3;
  const double fullWidth =
      Units(layout_.page.width - 2 * kPageMarginMm - kSwatchWidthMm - 2 * kFlowGapMm) - symbolWidth;
  // The rows are measured at the widest column; flow() then splits them into columns only when
  // every row fits a narrower one unbroken.
  const std::vector<FlowRow> legend = legendRows(legendFont, fullWidth);
  const FlowPages legendPages = flow(legend, legendFont, symbolWidth);
  const std::vector<FlowRow> listed = listedRows(listFont, fullWidth);
  const FlowPages listedPages = flow(listed, listFont, symbolWidth);
  pageCount_ = static_cast<int>(layout_.tiles.size() + legendPages.pages.size()) +
               (listed.empty() ? 0 : static_cast<int>(listedPages.pages.size())) + 1;

  for (const PatternTile& tile : layout_.tiles) drawTile(tile);
  drawFlow(QStringLiteral("Paints"), legend, legendPages, legendFont, symbolWidth);
  if (!listed.empty()) {
    drawFlow(QStringLiteral("Areas too small for their symbol"), listed, listedPages, listFont,
             symbolWidth);
  }
  drawReference();
  if (!painter_.end()) return Status::Error("the PDF could not be drawn");
  summary.pages = page_;
  summary.layout = layout_;
  summary.symbols = plan_;
  return Status::Ok();
}

}  // namespace

std::string PatternPdfFileName(const std::string& photoName, int stippleSize) {
  return photoName + " " + OutputLevelWord(stippleSize) + " Pattern.pdf";
}

PatternDocument PatternDocumentOf(ProgramData& data, Progress& progress) {
  PatternDocument document;
  document.title = data.PhotoName + " \u2014 " + OutputLevelWord(data.StippleSize) + " pattern";
  document.geometry = TracePatternGeometry(data, progress);
  document.symbols = data.symbols;
  const std::vector<std::int32_t> stipples = CountStipples(data);
  for (int p = 1; p <= data.PaintColors.count(); ++p) {
    const PaintRecord& paint = data.PaintColors[p];
    const float share =
        PaintShare(stipples[static_cast<std::size_t>(p)], data.GridColumns, data.GridRows);
    LegendEntry entry;
    entry.color = paint.color();
    entry.symbol = p <= kSymbolCount
                       ? std::string(1, data.symbols.PaintSymbolChars[static_cast<std::size_t>(p)])
                       : std::string(kNoSymbolRowMark);
    entry.description = DescribePaint(paint, share).text();
    document.legend.push_back(entry);
  }
  document.painting = data.WorkFrame;
  return document;
}

Status WritePatternPdf(const std::filesystem::path& path, const PatternDocument& document,
                       const PaperSettings& paper, PatternPdfSummary* summary) {
  QByteArray bytes;
  // A pattern PDF takes a few hundred kilobytes: room for it at once, not in many steps.
  bytes.reserve(2 << 20);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  PatternPdfSummary drawn;
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromStdString(document.title));
    writer.setCreator(QStringLiteral("Tessaro"));
    writer.setResolution(kResolution);
    PatternPainter painter(writer, document, paper);
    if (Status s = painter.draw(drawn); !s) {
      return Status::Error("Cannot write " + path.string() + ": " + s.message());
    }
  }
  if (Status s = WriteFileAtomically(
          path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      !s) {
    return s;
  }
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
