/*
 * Turns a character at a point size into a mask of its inked pixels. On a map miss the text is
 * drawn black on white, the box around its dark pixels is found, and that box is copied row by
 * row. Later calls with the same character and size return the stored mask.
 */
#include "editor/symbol_glyphs.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "output/chart_text.h"

namespace tessaro {

namespace {

GlyphMask DrawGlyph(char character, int pointSize) {
  QFont font = ResolveFont(QStringLiteral("Arial"), pointSize);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  const QString text(QChar::fromLatin1(character));
  // Room for overhangs on every side of the text cell.
  const int margin = metrics.height();
  QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(margin, margin + metrics.ascent()), text);
  }
  // The box starts inside out, so the first inked pixel sets all four edges; without ink, right
  // stays -1 and the mask stays empty.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  const auto inked = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!inked(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  GlyphMask mask;
  if (right < 0) return mask;
  // Offsets count from the text cell's corner at (margin, margin): with margin 20, ink starting at
  // x 18 gives left -2, an overhang.
  mask.left = left - margin;
  mask.top = top - margin;
  mask.width = right - left + 1;
  mask.height = bottom - top + 1;
  mask.on.reserve(static_cast<std::size_t>(mask.width * mask.height));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) mask.on.push_back(inked(x, y) ? 1 : 0);
  }
  return mask;
}

}  // namespace

const GlyphMask& FontSymbolGlyphs::glyph(char character, int pointSize) {
  const auto key = std::make_pair(character, pointSize);
  auto found = glyphs_.find(key);
  // Inserting into a std::map moves no entries, so references returned earlier stay valid.
  if (found == glyphs_.end()) found = glyphs_.emplace(key, DrawGlyph(character, pointSize)).first;
  return found->second;
}

}  // namespace tessaro
