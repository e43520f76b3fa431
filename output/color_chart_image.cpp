/*
 * Draws the chart's content into an image and saves it as a picture. PlaceChartLabels settles each
 * label's font and shortened or wrapped text, and RenderColorChart paints the swatches and then
 * those labels, so measuring and drawing use the same font. The fonts can be loaded ahead by
 * drawing a character into an image that is thrown away.
 */
#include "output/color_chart_image.h"

#include <QPainter>

#include "imaging/picture_writer.h"
#include "output/chart_text.h"
#include "program/qt_canvas.h"

namespace tessaro {

QFont ChartLabelFont() { return ResolveFont("MS Sans Serif", 8); }

QColor SwatchFrameColor() { return {128, 128, 128}; }

namespace {

bool IsDescription(const ChartLabel& label) { return label.description.has_value(); }

LabelText TextOf(const ChartLabel& label) {
  return {QString::fromStdString(label.text), label.rect.width};
}

}  // namespace

// Line breaks from wrapping are turned back into blanks before comparing, so a recipe merely
// spread over two lines still counts as whole, while one with an ellipsis does not.
bool PlacedLabel::whole() const {
  return QString(text).replace(QChar('\n'), QChar(' ')) == fullText;
}

// Goes over the labels twice: the descriptions share one font, which depends on all of their
// widths, so it has to be known before the first of them is shortened.
std::vector<PlacedLabel> PlaceChartLabels(const ColorChartContent& chart) {
  const QFont font = ChartLabelFont();
  std::vector<LabelText> descriptions;
  for (const ChartLabel& label : chart.labels) {
    if (IsDescription(label)) descriptions.push_back(TextOf(label));
  }
  const QFont descriptionFont = FontFittingAll(descriptions, font);
  std::vector<PlacedLabel> placed;
  for (const ChartLabel& label : chart.labels) {
    const LabelText text = TextOf(label);
    const bool description = IsDescription(label);
    const QFont& labelFont = description ? descriptionFont : font;
    const QString shown = description ? FitDescription(*label.description, text.width, labelFont)
                          : label.lines > 1 ? WrapLabelText(text, label.lines, labelFont)
                                            : FitLabelText(text, labelFont);
    placed.push_back({QString::fromStdString(label.name), ToQRect(label.rect), labelFont, shown,
                      text.text, label.lines});
  }
  return placed;
}

QImage RenderColorChart(const ColorChartContent& chart) {
  QImage image(kChartWidth, chart.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const ChartSwatch& swatch : chart.swatches) {
    const RgbComponents color = GetRgb(swatch.color);
    painter.fillRect(ToQRect(swatch.rect), QColor(color.red, color.green, color.blue));
    painter.setPen(SwatchFrameColor());
    // A one-pixel pen draws the right and bottom edges just outside the rectangle given, so it is
    // made one smaller to keep the frame on the swatch.
    painter.drawRect(ToQRect(swatch.rect).adjusted(0, 0, -1, -1));
  }
  painter.setPen(Qt::black);
  for (const PlacedLabel& label : PlaceChartLabels(chart)) {
    painter.setFont(label.font);
    // Qt::TextSingleLine would treat the line breaks as blanks, so wrapped labels go without it.
    const int lines = label.lines > 1 ? 0 : Qt::TextSingleLine;
    painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop | lines, label.text);
  }
  painter.end();
  return image;
}

void LoadChartFonts() {
  const QFont font = ChartLabelFont();
  // A label too wide for its room brings in the narrow font as well.
  const QFont narrow = FontFittingAll({{QStringLiteral("00"), 0}}, font);
  QImage image(16, 16, QImage::Format_RGB32);
  QPainter painter(&image);
  // Drawing, rather than just creating the fonts, makes Qt load them, which it otherwise puts off
  // until their first use.
  for (const QFont& used : {font, narrow}) {
    painter.setFont(used);
    painter.drawText(0, 12, QStringLiteral("0"));
  }
}

Status SaveColorChartImage(const ColorChartContent& chart, const std::filesystem::path& path,
                           PictureFormat format) {
  return SaveCanvasAsPicture(CanvasFromImage(RenderColorChart(chart)), path, format);
}

}  // namespace tessaro
