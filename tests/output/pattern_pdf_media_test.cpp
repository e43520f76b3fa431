// The print-ready pattern as a PDF viewer shows it: read back with poppler's tools, the pages have
// the paper's size, the outlines fall on the areas' borders, every symbol sits on its spot and the
// legend names every paint.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "output/pattern_pdf.h"
#include "program/color.h"
#include "support/poppler_tools.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::PdfPageSizes;
using testing::PdfPageText;
using testing::PdfPageWords;
using testing::RenderPdfPage;

class PatternPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "pattern_pdf_media_test";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
  }
  testing::TemporaryFolder folder;
};

PaintSymbols Symbols() {
  PaintSymbols symbols;
  const char* characters = " 123456789ABCDEFGHIJKLMN0PRSTUWXYZacdefgkmnrstuwxyz";
  for (int i = 1; i <= kSymbolCount; ++i) symbols.PaintSymbolChars[i] = characters[i];
  return symbols;
}

BorderPath Path(std::vector<LatticePoint> points, bool closed = false) {
  return {std::move(points), closed};
}

// A picture of width x height pixels: the left half is area 1 of paint 1 ("1"), the right half
// is split into area 2 above (paint 10, "A") and area 3 below (paint 24, "0"). Each area has one
// symbol at its centre, with the room of its square-most part.
PatternDocument ThreeAreas(int width, int height) {
  PatternDocument document;
  document.title = "harbour \u2014 Easy pattern";
  PatternGeometry& g = document.geometry;
  g.width = width;
  g.height = height;
  const double w = width, h = height;
  g.areas = {{},
             {1, width / 2 * height, w / 4, h / 2, std::min(w / 2, h)},
             {10, width / 2 * height / 2, 3 * w / 4, h / 4, std::min(w / 2, h / 2)},
             {24, width / 2 * height / 2, 3 * w / 4, 3 * h / 4, std::min(w / 2, h / 2)}};
  g.borders = {Path({{0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}}, true),
               Path({{width / 2, 0}, {width / 2, height}}),
               Path({{width / 2, height / 2}, {width, height / 2}})};
  for (std::int32_t a = 1; a <= 3; ++a) {
    const PatternArea& area = g.areas[static_cast<std::size_t>(a)];
    g.symbols.push_back({a, area.paint, area.bestX, area.bestY, area.bestRoom});
  }
  document.symbols = Symbols();
  document.legend = {
      {RGB(200, 30, 30), "1", "Harbour Paints: Signal Red [HP-101] {50.0%}", "1", 1},
      {RGB(20, 40, 200), "A", "Atelier Fine: Deep Ultramarine [AF 7750] {25.0%}", "10", 1},
      {RGB(240, 240, 230), "0", "Studio: Titanium White [ST/0001] {25.0%}", "24", 1}};
  document.painting.resize(width, height, RGB(200, 30, 30));
  return document;
}

// Pixels of a rendered page around a point, darkest first.
int Darkest(const QImage& page, double x, double y, int reach) {
  int darkest = 255;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const int px = static_cast<int>(std::lround(x)) + dx;
      const int py = static_cast<int>(std::lround(y)) + dy;
      if (page.valid(px, py)) darkest = std::min(darkest, qGray(page.pixel(px, py)));
    }
  }
  return darkest;
}

TEST_F(PatternPdf, OutlinesFallOnTheBordersAndSymbolsOnTheirSpots) {
  const std::filesystem::path pdf = folder / "harbour.pdf";
  PatternPdfSummary summary;
  const PaperSettings symbols{Paper::A4, PaperOrientation::Auto, PatternLabels::Symbols};
  ASSERT_TRUE(WritePatternPdf(pdf, ThreeAreas(60, 40), symbols, &summary).ok());
  // The wide picture fits one landscape A4 page: 297 x 210 mm less 10 mm margins and the 7 mm
  // label line leave 277 x 183 mm, so a pixel prints 183 / 40 = 4.575 mm and the 274.5 mm wide
  // picture starts 11.25 mm from the left and 17 mm from the top.
  constexpr double kScale = 4.575, kLeft = 11.25, kTop = 17;
  constexpr int kDpi = 300;
  const auto pageX = [](double x) { return (kLeft + x * kScale) / 25.4 * kDpi; };
  const auto pageY = [](double y) { return (kTop + y * kScale) / 25.4 * kDpi; };

  QString error;
  const QImage page = RenderPdfPage(pdf, 1, kDpi, folder.path(), error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_NEAR(page.width(), 3508, 1);  // 297 mm at 300 dpi

  // On the lines: the frame, the middle column and the right half's middle row.
  for (double t = 2; t <= 38; t += 4) {
    EXPECT_LT(Darkest(page, pageX(30), pageY(t), 2), 180) << "middle column at y " << t;
    EXPECT_LT(Darkest(page, pageX(0), pageY(t), 2), 180) << "left frame at y " << t;
    EXPECT_LT(Darkest(page, pageX(60), pageY(t), 2), 180) << "right frame at y " << t;
    EXPECT_LT(Darkest(page, pageX(30 + t * 0.75), pageY(20), 2), 180) << "row at x " << t;
    EXPECT_LT(Darkest(page, pageX(t * 1.5), pageY(0), 2), 180) << "top frame at x " << t;
    EXPECT_LT(Darkest(page, pageX(t * 1.5), pageY(40), 2), 180) << "bottom frame at x " << t;
  }
  // Off the lines and the symbols: inside the areas, and where the row would go on in the left
  // half, which has no border there.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {5, 5}, {25, 35}, {5, 20}, {25, 20}, {35, 3}, {55, 17}, {35, 37}, {55, 23}}) {
    EXPECT_GT(Darkest(page, pageX(x), pageY(y), 6), 245) << "at " << x << ", " << y;
  }

  // Each symbol as text, its glyph centred on its spot. pdftotext gives the word box of the
  // advance width and of the font's line box (ascent 728, descent -210 thousandths of the size:
  // Liberation Sans's OS/2 typographic ascender 1491 and descender -431 of its 2048 units);
  // the glyphs' tight boxes (from the font's glyf table, in thousandths) lie within them: "1"
  // 76..507 x 0..688 of its width 556, "A" 2..665 x 0..688 of 667, "0" 39..517 x -10..698 of 556.
  const std::vector<testing::PdfWord> words = PdfPageWords(pdf, 1, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const auto points = [](double pixels) { return pixels / kDpi * 72; };
  struct Glyph {
    const char* text;
    double x, y;                // its spot, in canvas pixels
    double left, right, width;  // thousandths of the size
    double bottom, top;
  };
  constexpr double kSize = 14, kAscent = 0.728, kDescent = -0.210;
  for (const Glyph& g :
       {Glyph{"1", 15, 20, 76, 507, 556, 0, 688}, Glyph{"A", 45, 10, 2, 665, 667, 0, 688},
        Glyph{"0", 45, 30, 39, 517, 556, -10, 698}}) {
    const QString text = QString::fromLatin1(g.text);
    // Below the page's label line, in the picture.
    const auto found = std::find_if(words.begin(), words.end(), [&](const testing::PdfWord& w) {
      return w.text == text && w.yMin > kTop / 25.4 * 72;
    });
    ASSERT_NE(found, words.end()) << g.text;
    // From the glyph's centre to the word box's, in points (y down the page).
    const double shiftX = (g.width / 2 - (g.left + g.right) / 2) / 1000 * kSize;
    const double shiftY = ((g.bottom + g.top) / 2 - (kAscent + kDescent) / 2 * 1000) / 1000 * kSize;
    EXPECT_NEAR(found->centreX(), points(pageX(g.x)) + shiftX, 0.3) << g.text;
    EXPECT_NEAR(found->centreY(), points(pageY(g.y)) + shiftY, 0.3) << g.text;
    // The room is large: the symbol is printed at the largest size, 14 points.
    EXPECT_NEAR(found->yMax - found->yMin, kSize * (kAscent - kDescent), 0.2) << g.text;
  }
  EXPECT_EQ(summary.symbols.atSpot, 3);
  EXPECT_TRUE(summary.symbols.listed.empty());
}

TEST_F(PatternPdf, TheLegendNamesEveryPaintAndThePagesTheirPlace) {
  const std::filesystem::path pdf = folder / "harbour.pdf";
  const PatternDocument document = ThreeAreas(60, 40);
  ASSERT_TRUE(WritePatternPdf(pdf, document, {}).ok());
  QString error;
  // The pattern, the legend and the reference picture.
  ASSERT_EQ(PdfPageSizes(pdf, error).size(), 3u) << error.toStdString();
  const QString legend = PdfPageText(pdf, 2, 2, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  for (const char* line : {"Harbour Paints: Signal Red [HP-101] {50.0%}",
                           "Atelier Fine: Deep Ultramarine [AF 7750] {25.0%}",
                           "Studio: Titanium White [ST/0001] {25.0%}"}) {
    EXPECT_TRUE(legend.contains(QString::fromUtf8(line))) << line << "\n" << legend.toStdString();
  }
  const QString first = PdfPageText(pdf, 1, 1, error);
  EXPECT_TRUE(first.contains(QStringLiteral("harbour \u2014 Easy pattern"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of 3"))) << first.toStdString();
  EXPECT_TRUE(PdfPageText(pdf, 3, 3, error).contains(QStringLiteral("Page 3 of 3")));
}

TEST_F(PatternPdf, EveryLegendLineIsPrintedWholeHoweverLongAndMany) {
  // Sixty paints, one with a name far wider than a column: the legend flows over columns and
  // pages and wraps the long line instead of cutting it.
  PatternDocument document = ThreeAreas(40, 60);
  const std::string longName =
      "Atelier Interactive Professional Artists' Acrylic: Permanent Alizarine Crimson Hue, "
      "Extra Fine Heavy Body, Slow Drying with Unlocking Formula [AIP-2078-75ML] {12.5%}";
  document.legend.clear();
  for (int p = 1; p <= 60; ++p) {
    document.legend.push_back({RGB(4 * p, 100, 200 - 3 * p), p <= 50 ? "x" : "-",
                               p == 7 ? longName
                                      : "Maker " + std::to_string(p) + ": Colour " +
                                            std::to_string(p) + " [P-" + std::to_string(p) +
                                            "] {1.5%}",
                               p <= 50 ? std::to_string(p) : "-", 1});
  }
  const std::filesystem::path pdf = folder / "legend.pdf";
  PatternPdfSummary summary;
  ASSERT_TRUE(WritePatternPdf(pdf, document, {}, &summary).ok());
  QString error;
  // The pages between the pattern and the reference picture, read as one text with the line
  // breaks of wrapped lines taken as spaces.
  const QString legend = PdfPageText(pdf, 2, summary.pages - 1, error).simplified();
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(legend.contains(QString::fromStdString(longName))) << legend.toStdString();
  for (int p = 1; p <= 60; ++p) {
    const QString line = QStringLiteral("Maker %1: Colour %1 [P-%1] {1.5%}").arg(p);
    EXPECT_EQ(p == 7, !legend.contains(line)) << line.toStdString();
  }
}

TEST_F(PatternPdf, OutsideTextIsPrintedInTheFontsCharactersOrAsQuestionMarks) {
  // A photo's title and a paint name as users type them: brackets and a backslash print as they
  // are, Latin letters, dashes and the euro sign too; characters the standard fonts lack print as
  // "?". The title in the file's information keeps every character.
  PatternDocument document = ThreeAreas(60, 40);
  document.title = "Caf\u00e9 \u6e2f \u2014 Easy pattern";
  document.legend[1].description =
      "M\u00fcller & S\u00f6hne: Rot (hell) \\ \u00d6l \u201eN\u00b0 5\u201c \u6f22\u5b57 \u2013 "
      "5 \u20ac [R\u00d8-1] {25.0%}";
  const std::filesystem::path pdf = folder / "names.pdf";
  ASSERT_TRUE(WritePatternPdf(pdf, document, {}).ok());
  QString error;
  const QString legend = PdfPageText(pdf, 2, 2, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QString expected = QStringLiteral(
      "M\u00fcller & S\u00f6hne: Rot (hell) \\ \u00d6l \u201eN\u00b0 5\u201c ?? \u2013 5 \u20ac "
      "[R\u00d8-1] {25.0%}");
  EXPECT_TRUE(legend.contains(expected)) << legend.toStdString();
  const QString first = PdfPageText(pdf, 1, 1, error);
  EXPECT_TRUE(first.contains(QStringLiteral("Caf\u00e9 ? \u2014 Easy pattern")))
      << first.toStdString();
  const QString info =
      QString::fromUtf8(testing::RunPoppler("pdfinfo", {testing::PdfPath(pdf)}, error));
  EXPECT_TRUE(info.contains(QStringLiteral("Caf\u00e9 \u6e2f \u2014 Easy pattern")))
      << info.toStdString();
}

// The reference page's picture as pdfimages takes it out of the file.
QImage ReferencePicture(const std::filesystem::path& pdf, const std::filesystem::path& folder,
                        QString& error) {
  const QString stem = QString::fromStdString((folder / "picture").string());
  testing::RunPoppler("pdfimages", {QStringLiteral("-png"), testing::PdfPath(pdf), stem}, error);
  return QImage(stem + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
}

TEST_F(PatternPdf, TheReferencePageHoldsThePaintedPictureExactly) {
  // 60 x 40 pixels print 137 mm wide, far below 150 dpi: the picture is stored pixel for pixel.
  // With up to 256 colours (a painted picture has one a paint) as indexes into a palette, with
  // more as RGB; pdfimages -list names the colour space "index" or "rgb".
  const std::pair<int, const char*> cases[] = {
      {24, "index"}, {256, "index"}, {257, "rgb"}, {2400, "rgb"}};
  for (const auto& [colours, space] : cases) {
    // Colour k of the n, row by row: all n distinct.
    const auto colour = [n = colours](int x, int y) {
      const int k = (y * 60 + x) % n;
      return RGB(k & 255, (k >> 8) * 25, 200);
    };
    PatternDocument document = ThreeAreas(60, 40);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) document.painting.setPixel(x, y, colour(x, y));
    }
    const std::filesystem::path pdf = folder / "reference.pdf";
    ASSERT_TRUE(WritePatternPdf(pdf, document, {}).ok());
    QString error;
    const QImage picture = ReferencePicture(pdf, folder.path(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(picture.size(), QSize(60, 40));
    int wrong = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const RgbComponents expected = GetRgb(colour(x, y));
        const QRgb stored = picture.pixel(x, y);
        wrong += qRed(stored) != expected.red || qGreen(stored) != expected.green ||
                 qBlue(stored) != expected.blue;
      }
    }
    EXPECT_EQ(wrong, 0) << colours << " colours";
    const QString list = QString::fromUtf8(
        testing::RunPoppler("pdfimages", {QStringLiteral("-list"), testing::PdfPath(pdf)}, error));
    const QRegularExpression row(QStringLiteral(R"(\n\s*\d+\s+\d+\s+image\s+60\s+40\s+(\w+))"));
    EXPECT_EQ(row.match(list).captured(1), QString::fromLatin1(space)) << colours << " colours\n"
                                                                       << list.toStdString();
  }
}

TEST_F(PatternPdf, ALargePaintingIsStoredShrunkByAWholeFactor) {
  // 4000 x 2000 pixels print 183 mm wide on landscape A4 (half the picture room's 183 mm
  // height): 1081 pixels at 150 dpi, so blocks of 3 x 3 pixels become one, 1334 x 667 in all.
  // Columns alternate black and white: a block of columns 0-2 holds one white column, 3-5 two.
  PatternDocument document = ThreeAreas(60, 40);
  document.painting.resize(4000, 2000, kBlack);
  for (int y = 0; y < 2000; ++y) {
    for (int x = 1; x < 4000; x += 2) document.painting.setPixel(x, y, kWhite);
  }
  const std::filesystem::path pdf = folder / "large.pdf";
  ASSERT_TRUE(WritePatternPdf(pdf, document, {}).ok());
  QString error;
  const QImage picture = ReferencePicture(pdf, folder.path(), error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_EQ(picture.size(), QSize(1334, 667));
  EXPECT_EQ(qGray(picture.pixel(0, 0)), 85);
  EXPECT_EQ(qGray(picture.pixel(1, 300)), 170);
  // The last block holds columns 3999 (white) alone.
  EXPECT_EQ(qGray(picture.pixel(1333, 666)), 255);
}

struct PaperCase {
  Paper paper;
  PaperOrientation orientation;
  int width, height;             // of the picture, in pixels
  double pageWidth, pageHeight;  // points
};

TEST_F(PatternPdf, PagesHaveThePapersSize) {
  const PaperCase cases[] = {
      {Paper::A4, PaperOrientation::Auto, 40, 60, 595.3, 841.9},
      {Paper::A4, PaperOrientation::Auto, 60, 40, 841.9, 595.3},
      {Paper::A4, PaperOrientation::Landscape, 40, 60, 841.9, 595.3},
      {Paper::Letter, PaperOrientation::Portrait, 60, 40, 612, 792},
      {Paper::Letter, PaperOrientation::Landscape, 40, 60, 792, 612},
      {Paper::A3, PaperOrientation::Auto, 40, 60, 841.9, 1190.6},
      {Paper::A2, PaperOrientation::Auto, 60, 40, 1683.8, 1190.6},
      {Paper::A2, PaperOrientation::Portrait, 60, 40, 1190.6, 1683.8},
  };
  for (const PaperCase& c : cases) {
    const std::string name = std::string(PaperName(c.paper)) + " " +
                             OrientationName(c.orientation) + " " + std::to_string(c.width) + "x" +
                             std::to_string(c.height);
    const std::filesystem::path pdf = folder / (name + ".pdf");
    ASSERT_TRUE(WritePatternPdf(pdf, ThreeAreas(c.width, c.height), {c.paper, c.orientation}).ok());
    QString error;
    const std::vector<testing::PdfPageSize> sizes = PdfPageSizes(pdf, error);
    ASSERT_FALSE(sizes.empty()) << error.toStdString();
    for (const testing::PdfPageSize& size : sizes) {
      EXPECT_NEAR(size.width, c.pageWidth, 0.6) << name;
      EXPECT_NEAR(size.height, c.pageHeight, 0.6) << name;
    }
  }
}

// A Hard picture of 960 x 640 pixels in areas of 4 x 4 pixels, one symbol each: at the scale that
// fits one A4 page a symbol would have 1.15 mm, too little for the smallest size.
PatternDocument FineGrid() {
  PatternDocument document = ThreeAreas(960, 640);
  PatternGeometry& g = document.geometry;
  g.areas.assign(1, {});
  g.symbols.clear();
  g.borders.assign(1, Path({{0, 0}, {960, 0}, {960, 640}, {0, 640}, {0, 0}}, true));
  for (int x = 4; x < 960; x += 4) g.borders.push_back(Path({{x, 0}, {x, 640}}));
  for (int y = 4; y < 640; y += 4) g.borders.push_back(Path({{0, y}, {960, y}}));
  for (int y = 0; y < 640; y += 4) {
    for (int x = 0; x < 960; x += 4) {
      const int paint = 1 + (x / 4 + y / 4) % 3;
      g.areas.push_back({paint, 16, x + 2.0, y + 2.0, 4});
      g.symbols.push_back(
          {static_cast<std::int32_t>(g.areas.size() - 1), paint, x + 2.0, y + 2.0, 4});
    }
  }
  return document;
}

TEST_F(PatternPdf, ACrowdedPictureIsTiledWithLabelledPages) {
  const std::filesystem::path pdf = folder / "fine.pdf";
  PatternPdfSummary summary;
  ASSERT_TRUE(WritePatternPdf(pdf, FineGrid(), {}, &summary).ok());
  EXPECT_TRUE(summary.layout.landscape);
  const int tiles = summary.layout.rows * summary.layout.columns;
  ASSERT_GE(tiles, 4);
  QString error;
  const std::vector<testing::PdfPageSize> sizes = PdfPageSizes(pdf, error);
  ASSERT_EQ(static_cast<int>(sizes.size()), summary.pages) << error.toStdString();
  // Every symbol has room on the tiles: none is listed.
  EXPECT_EQ(summary.symbols.atSpot, 960 / 4 * 640 / 4);
  EXPECT_TRUE(summary.symbols.listed.empty());
  for (int k = 1; k <= tiles; ++k) {
    const QString text = PdfPageText(pdf, k, k, error);
    const QString label = QStringLiteral("Page %1 of %2 \u2014 row %3, column %4")
                              .arg(k)
                              .arg(sizes.size())
                              .arg((k - 1) / summary.layout.columns + 1)
                              .arg((k - 1) % summary.layout.columns + 1);
    EXPECT_TRUE(text.contains(label)) << label.toStdString();
  }
  // Page 1 shows the top-left corner: its symbols are printed 4.5 points or larger (a line box
  // of 4.5 x 0.938 points in Liberation Sans), and its first symbols sit on the left of the page:
  // the first row begins "1", "2", "3" (neighbouring symbols may read as one word).
  const std::vector<testing::PdfWord> words = PdfPageWords(pdf, 1, error);
  const auto row = std::find_if(words.begin(), words.end(), [](const testing::PdfWord& w) {
    return w.text.startsWith(QStringLiteral("1")) && w.centreY() > 17 / 25.4 * 72;
  });
  ASSERT_NE(row, words.end());
  EXPECT_LT(row->xMin, 12 / 25.4 * 72);
  EXPECT_GE(row->yMax - row->yMin, 4.5 * 0.938 - 0.1);
}

// Borders that wind over several tiles print on every tile they cross, whole up to the tile's
// edges, and nowhere else: a ring that leaves a tile and comes back, and an open run.
TEST_F(PatternPdf, BordersThatCrossTilesPrintWholeOnEachTile) {
  PatternDocument document = FineGrid();
  const std::vector<LatticePoint> ring = {{8, 8},     {952, 8},   {952, 120}, {100, 120},
                                          {100, 320}, {952, 320}, {952, 632}, {8, 632}};
  const std::vector<LatticePoint> run = {{480, 0},   {480, 200}, {700, 200},
                                         {700, 500}, {200, 500}, {200, 640}};
  document.geometry.borders = {Path(ring, true), Path(run)};
  const std::filesystem::path pdf = folder / "winding.pdf";
  PatternPdfSummary summary;
  ASSERT_TRUE(WritePatternPdf(pdf, document, {}, &summary).ok());
  ASSERT_GE(summary.layout.tiles.size(), 4u);

  // Sample points every 4 pixels along each segment (between the symbols, which sit at the
  // middles of the 4 x 4 cells), the ring's closing segment included.
  std::vector<std::pair<int, int>> onLines;
  const auto sample = [&](LatticePoint a, LatticePoint b) {
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 4;
    for (int k = 0; k <= steps; ++k) {
      onLines.emplace_back(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
    }
  };
  for (std::size_t k = 0; k < ring.size(); ++k) sample(ring[k], ring[(k + 1) % ring.size()]);
  for (std::size_t k = 0; k + 1 < run.size(); ++k) sample(run[k], run[k + 1]);
  // Lattice corners on row 400 away from the three borders that cross it (x 8, 700 and 952).
  std::vector<std::pair<int, int>> offLines;
  for (int x = 24; x <= 936; x += 16) {
    if (std::abs(x - 700) > 12) offLines.emplace_back(x, 400);
  }

  // At 150 dpi the 0.1 mm line covers more than half of a dot: grey where it crosses two dots.
  constexpr int kDpi = 150;
  const double scale = summary.layout.scale;
  int checked = 0;
  for (std::size_t t = 0; t < summary.layout.tiles.size(); ++t) {
    const PatternTile& tile = summary.layout.tiles[t];
    QString error;
    const QImage page = RenderPdfPage(pdf, static_cast<int>(t) + 1, kDpi, folder.path(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto inside = [&](int x, int y) {
      return x > tile.x0 + 1 && x < tile.x1 - 1 && y > tile.y0 + 1 && y < tile.y1 - 1;
    };
    const auto dots = [&](double mm) { return mm / 25.4 * kDpi; };
    const auto pageX = [&](int x) { return dots(tile.leftMm + (x - tile.x0) * scale); };
    const auto pageY = [&](int y) { return dots(tile.topMm + (y - tile.y0) * scale); };
    for (const auto& [x, y] : onLines) {
      if (!inside(x, y)) continue;
      ++checked;
      EXPECT_LT(Darkest(page, pageX(x), pageY(y), 1), 225)
          << "tile " << t + 1 << " at " << x << ", " << y;
    }
    for (const auto& [x, y] : offLines) {
      if (!inside(x, y)) continue;
      EXPECT_GT(Darkest(page, pageX(x), pageY(y), 2), 245)
          << "tile " << t + 1 << " at " << x << ", " << y;
    }
  }
  // Points in the tiles' overlaps count once for each tile that shows them.
  EXPECT_GE(checked, static_cast<int>(onLines.size()) - 8);
}

TEST_F(PatternPdf, AnAreaTooSmallForItsSymbolIsListedNotSpilled) {
  // Area 3 is given almost no room: 0.2 pixels, 0.9 mm at 4.575 mm a pixel, too little for a
  // symbol (about 1.4 mm at 4.5 points) but enough for the 0.5 mm dot that marks it.
  PatternDocument document = ThreeAreas(60, 40);
  document.geometry.areas[3].bestRoom = 0.2;
  document.geometry.symbols[2].room = 0.2;
  const std::filesystem::path pdf = folder / "listed.pdf";
  PatternPdfSummary summary;
  ASSERT_TRUE(WritePatternPdf(pdf, document, {}, &summary).ok());
  ASSERT_EQ(summary.symbols.listed.size(), 1u);
  QString error;
  const std::vector<testing::PdfWord> words = PdfPageWords(pdf, 1, error);
  EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const testing::PdfWord& w) {
    return w.text == QStringLiteral("0");
  }));
  // The list page after the legend names the symbol and its place: 45 pixels right and 30 down
  // at 4.575 mm a pixel.
  const QString list = PdfPageText(pdf, 3, 3, error);
  EXPECT_TRUE(list.contains(QStringLiteral("Areas too small for their symbol")));
  EXPECT_TRUE(list.contains(QStringLiteral("page 1: 206 mm from the left, 137 mm down")))
      << list.toStdString();

  // The dot: at 300 dpi the area's best spot (45, 30) is at (11.25 + 205.875, 17 + 137.25) mm.
  const QImage page = RenderPdfPage(pdf, 1, 300, folder.path(), error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const auto dots = [](double mm) { return mm / 25.4 * 300; };
  EXPECT_LT(Darkest(page, dots(217.125), dots(154.25), 1), 120);
  EXPECT_GT(Darkest(page, dots(217.125 + 2), dots(154.25 + 2), 3), 245);
}

TEST_F(PatternPdf, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  const std::filesystem::path pdf = folder / "missing" / "pattern.pdf";
  const Status written = WritePatternPdf(pdf, ThreeAreas(60, 40), {});
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.message().find(pdf.parent_path().string()), std::string::npos)
      << written.message();
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace tessaro
