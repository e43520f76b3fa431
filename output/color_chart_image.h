#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <filesystem>
#include <vector>

#include "output/color_chart.h"
#include "program/picture_format.h"
#include "program/status.h"

namespace tessaro {

// The labels' font: the platform's default dialog font, 8 points.
QFont ChartLabelFont();
// The frame drawn around every swatch, so that light paints stand out from the white page.
QColor SwatchFrameColor();

inline QRect ToQRect(const ChartRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// A label of the chart as it is drawn: its text fitted to its width in its font. The
// descriptions share one font, so that the rows look alike.
struct PlacedLabel {
  QString name;
  QRect rect;
  QFont font;
  QString text;      // as shown, its lines joined by "\n"
  QString fullText;  // the label's whole caption
  int lines = 1;
  // True when text shows fullText whole (perhaps over several lines).
  bool whole() const;
};
std::vector<PlacedLabel> PlaceChartLabels(const ColorChartContent& chart);

// The chart as the window shows it, without its buttons: black labels and framed swatches on a
// white picture of the chart's size.
QImage RenderColorChart(const ColorChartContent& chart);

// Looks up the chart's fonts and loads their glyphs, the regular and the narrow one, as drawing a
// chart does the first time in a process; a chart drawn afterwards does not wait for the font
// files. May run on any thread, at the same time as other drawing.
void LoadChartFonts();

// Writes the rendered chart as a 24-bit picture file in the format.
Status SaveColorChartImage(const ColorChartContent& chart, const std::filesystem::path& path,
                           PictureFormat format = PictureFormat::Bmp);

}  // namespace tessaro
