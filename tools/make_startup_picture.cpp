// Writes the start-up picture "Vornela.bmp": a smooth colour sweep painted as stipples, each
// stipple in the nearest paint of the delivered catalogue, with the program's name across it.
//
// Usage: make_startup_picture CATALOGUE OUTPUT
//   (e.g. make_startup_picture data/tessaropaint.csv data/Vornela.bmp)

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "imaging/bitmap_writer.h"
#include "imaging/dib_section.h"
#include "paints/catalogue.h"
#include "program/program_data.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Divides both 640 and 480 evenly, giving 80 x 60 whole stipples.
constexpr int kPitch = 8;  // the stipple size of the Easy level

// One colour fixed at a position on the sweep; Sweep needs its stops in rising order of at, from 0
// to 1.
struct Stop {
  double at;
  QColor color;
};

// Night blue through teal and gold to a warm red, along the picture's diagonal.
QColor Sweep(double t) {
  static const std::array<Stop, 4> stops = {
      Stop{0.0, QColor(28, 42, 110)}, Stop{0.38, QColor(24, 138, 140)},
      Stop{0.68, QColor(236, 186, 60)}, Stop{1.0, QColor(196, 58, 48)}};
  t = std::clamp(t, 0.0, 1.0);
  // k ends at the upper stop of the segment holding t. For t = 0.5 it moves to 2, as 0.5 lies
  // between 0.38 and 0.68, so f = 0.12 / 0.30 = 0.4 and red is 24 + 0.4 * 212, rounded to 109.
  std::size_t k = 1;
  while (k + 1 < stops.size() && t > stops[k].at) ++k;
  const double f = (t - stops[k - 1].at) / (stops[k].at - stops[k - 1].at);
  const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + f * (b - a))); };
  const QColor& a = stops[k - 1].color;
  const QColor& b = stops[k].color;
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QColor NearestPaint(const QColor& color, const tessaro::Palette& paints) {
  int best = 1;
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first paint always
  // replaces it.
  int bestDistance = 1 << 30;
  for (int i = 1; i <= paints.count(); ++i) {
    const int dr = paints[i].Red - color.red();
    const int dg = paints[i].Green - color.green();
    const int db = paints[i].Blue - color.blue();
    const int distance = dr * dr + dg * dg + db * db;
    // On a tie the later paint wins.
    if (distance <= bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return QColor(paints[best].Red, paints[best].Green, paints[best].Blue);
}

QFont SansFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // Sized in pixels, not points, so the title fits its panel whatever the screen resolution.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// Takes t from each cell's top left corner. The weights 0.55 and 0.45 add up to 1, so t runs from
// 0 at the top left to nearly 1 at the bottom right, shifted by at most 0.06 by the wave.
void DrawStipples(QPainter& painter, const tessaro::Palette& paints) {
  painter.setPen(Qt::NoPen);
  for (int y = 0; y < kHeight; y += kPitch) {
    for (int x = 0; x < kWidth; x += kPitch) {
      // A gentle wave across the diagonal keeps the sweep from looking mechanical.
      const double t =
          (0.55 * x / kWidth + 0.45 * y / kHeight) + 0.06 * std::sin(x / 53.0) * std::cos(y / 37.0);
      painter.setBrush(NearestPaint(Sweep(t), paints));
      // A circle 7 pixels wide in a cell of 8 leaves a one-pixel gap: the cell at 8 spans 8.5 to
      // 15.5 and the next starts at 16.5.
      painter.drawEllipse(QRectF(x + 0.5, y + 0.5, kPitch - 1, kPitch - 1));
    }
  }
}

void DrawTitle(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(12, 14, 22, 150));
  // Centred, with margins of 90 at the sides and 158 above and below; the partial alpha lets the
  // stipples show through.
  painter.drawRoundedRect(QRectF(90, 158, 460, 164), 18, 18);

  QPainterPath title;
  const QFont titleFont = SansFont(112, true);
  const QString name = QStringLiteral("Tessaro");
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(name);
  title.addText((kWidth - titleWidth) / 2.0, 262, titleFont, name);
  painter.setBrush(QColor(0, 0, 0, 120));
  // The shadow goes first so that the title covers all but its offset edge.
  painter.drawPath(title.translated(3, 4));
  painter.setBrush(QColor(250, 246, 236));
  painter.drawPath(title);

  painter.setFont(SansFont(20, false));
  // drawText colours its letters with the pen, which is still NoPen from the panel and title.
  painter.setPen(QColor(226, 222, 210));
  painter.drawText(QRectF(90, 282, 460, 30), Qt::AlignCenter,
                   QStringLiteral("photographs into paint-by-number patterns"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s CATALOGUE OUTPUT\n", argv[0]);
    return 2;
  }
  // Must come before the application object, which chooses its platform plugin when constructed.
  // Offscreen needs no display, and a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  tessaro::ProgramData data;
  if (const tessaro::Status loaded = tessaro::LoadMasterColors(argv[1], data); !loaded) {
    std::fprintf(stderr, "%s\n", loaded.message().c_str());
    return 1;
  }
  // NearestPaint reads a paint even when the count is 0, so an empty catalogue has to stop here.
  if (data.MasterColors.empty()) {
    std::fprintf(stderr, "%s holds no paints\n", argv[1]);
    return 1;
  }

  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  picture.fill(QColor(18, 18, 24));
  {
    // The block ends the painter before the picture's pixels are read.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawStipples(painter, data.MasterColors);
    DrawTitle(painter);
  }

  tessaro::cDIBSection image;
  if (!image.Create(kWidth, kHeight)) return 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const QRgb pixel = picture.pixel(x, y);
      image.setPixel(x, y, tessaro::RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)));
    }
  }
  if (const tessaro::Status written = tessaro::SaveBitmapFile(image, argv[2]); !written) {
    std::fprintf(stderr, "%s\n", written.message().c_str());
    return 1;
  }
  std::printf("%s: %dx%d\n", argv[2], kWidth, kHeight);
  return 0;
}
