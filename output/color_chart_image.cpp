#include "output/color_chart_image.h"

#include <QPainter>

#include "imaging/bitmap_writer.h"
#include "imaging/qt_canvas.h"
#include "output/chart_text.h"

namespace tessaro {

QFont ChartLabelFont() { return ResolveFont("MS Sans Serif", 8); }

QColor SwatchFrameColor() { return {128, 128, 128}; }

QImage RenderColorChart(const ColorChartContent& chart) {
  QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const ChartSwatch& swatch : chart.swatches) {
    const RgbComponents color = GetRgb(swatch.color);
    painter.fillRect(ToQRect(swatch.rect), QColor(color.red, color.green, color.blue));
    painter.setPen(SwatchFrameColor());
    painter.drawRect(ToQRect(swatch.rect).adjusted(0, 0, -1, -1));
  }
  painter.setPen(Qt::black);
  const QFont font = ChartLabelFont();
  for (const ChartLabel& label : chart.labels) {
    const FittedText fitted =
        FitLabelText(QString::fromStdString(label.text), label.rect.width, font);
    painter.setFont(fitted.font);
    painter.drawText(ToQRect(label.rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     fitted.text);
  }
  painter.end();
  return image;
}

Status SaveColorChartImage(const ColorChartContent& chart, const std::filesystem::path& path) {
  return SaveCanvasAsBitmap(CanvasFromImage(RenderColorChart(chart)), path);
}

}  // namespace tessaro
