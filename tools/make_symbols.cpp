// Writes "Symbols.txt", the pixel shapes of the 50 paint symbols, by drawing each symbol
// character in a Courier New compatible monospace font, black on white without antialiasing, and
// listing its black pixels.
//
// Usage: make_symbols OUTPUT   (e.g. make_symbols data/Symbols.txt)
//
// How large a symbol may be. A symbol whose file pixel is (fx, fy) lands on the sheet at
// (s*(X - a) + fx - 2, s*(Y - b) + fy - 4) for a stipple centred on work pixel (X, Y), with the
// sheet scale s and anchor offset (a, b) of the level; the stipple's square on the sheet is
// s*(X - h) .. s*(X + h) - 1 with h half the stipple size (likewise in y):
//   Easy   (size 8, s 2, a,b 2,3): fx -2..13, fy  2..17
//   Medium (size 6, s 3, a,b 2,3): fx -1..16, fy  4..21
//   Hard   (size 4, s 4, a,b 1,2): fx -2..13, fy  4..19
// The symbol reference painting draws the symbol at s*(X - h - 1 + o) with o 2 (1 for Hard) into
// the stipple's visible 16-pixel square s*(X - h - 1) + 1 .., which allows fx -1..14 and fy
// 1..16 at Easy and Hard, fx -3..14 and fy -1..16 at Medium. So every symbol must lie within
// fx 0..13 and fy 4..16: a box of 14 x 13 pixels. The tool takes the largest font size at which
// all 50 characters, on one common baseline, fit that box, centres each character in the box's
// width and the whole set in its height.

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdio>
#include <string>
#include <vector>

#include "output/paint_symbols.h"
#include "program/atomic_file.h"

namespace {

constexpr int kBoxLeft = 0;
constexpr int kBoxWidth = 14;
constexpr int kBoxTop = 4;
constexpr int kBoxHeight = 13;

QFont SymbolFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                    QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(pixelSize);
  return font;
}

// The character drawn black on white with its baseline at row baseline and its pen at column x.
QImage DrawCharacter(char character, const QFont& font, QSize size, int x, int baseline) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(x, baseline), QString(QChar(character)));
  return image;
}

bool IsInk(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }

QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsInk(image, x, y)) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// Where each character is drawn: its pen column in the drawing area, and the common baseline.
struct Layout {
  QFont font;
  std::vector<int> penX;  // slot i for paint number i
  int baseline = 0;
};

// Measures the characters on a roomy scratch area, pen at (kMargin, kMargin * 2) for all.
bool FitLayout(int pixelSize, Layout& layout) {
  constexpr int kMargin = 32;
  const QSize scratch(4 * kMargin, 4 * kMargin);
  const QFont font = SymbolFont(pixelSize);
  std::vector<QRect> bounds(tessaro::kSymbolCount + 1);
  QRect all;
  for (int i = 1; i <= tessaro::kSymbolCount; ++i) {
    bounds[i] = InkBounds(
        DrawCharacter(tessaro::kSymbolCharacters[i], font, scratch, kMargin, 2 * kMargin));
    if (bounds[i].isEmpty() || bounds[i].width() > kBoxWidth) return false;
    all |= bounds[i];
  }
  if (all.height() > kBoxHeight) return false;
  layout.font = font;
  layout.penX.assign(bounds.size(), 0);
  for (int i = 1; i <= tessaro::kSymbolCount; ++i) {
    const int left = kBoxLeft + (kBoxWidth - bounds[i].width()) / 2;
    layout.penX[i] = kMargin + left - bounds[i].left();
  }
  const int top = kBoxTop + (kBoxHeight - all.height()) / 2;
  layout.baseline = 2 * kMargin + top - all.top();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  Layout layout;
  int pixelSize = 40;
  while (pixelSize > 4 && !FitLayout(pixelSize, layout)) --pixelSize;
  if (layout.penX.empty()) {
    std::fprintf(stderr, "No font size fits the symbols into %dx%d pixels\n", kBoxWidth,
                 kBoxHeight);
    return 1;
  }

  // The drawing area is larger than the box, so that a character drawn beyond it would show.
  const QSize area(2 * (kBoxLeft + kBoxWidth), 2 * (kBoxTop + kBoxHeight));
  const QRect box(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
  std::string text;
  for (int i = 1; i <= tessaro::kSymbolCount; ++i) {
    const QImage image = DrawCharacter(tessaro::kSymbolCharacters[i], layout.font, area,
                                       layout.penX[i], layout.baseline);
    if (!box.contains(InkBounds(image))) {
      std::fprintf(stderr, "Symbol %d is drawn outside its box\n", i);
      return 1;
    }
    std::string points;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (!IsInk(image, x, y)) continue;
        points += std::to_string(x) + "," + std::to_string(y) + "\r\n";
        ++count;
      }
    }
    text += std::to_string(count) + "\r\n" + points;
  }
  if (const tessaro::Status written = tessaro::WriteFileAtomically(argv[1], text); !written) {
    std::fprintf(stderr, "%s\n", written.message().c_str());
    return 1;
  }
  std::printf("%s: font \"%s\" at %d pixels\n", argv[1],
              qPrintable(QFontInfo(layout.font).family()), pixelSize);
  return 0;
}
