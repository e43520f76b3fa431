/*
 * Builds one label for each paint: its text, any bars that go with it, and the tight box around
 * both. PatternLabelsOf measures the text with the regular font's metrics, derives the bars from
 * that box, and then widens the box to take them in, so these steps must stay in this order. No
 * state is kept between calls.
 */
#include "output/pattern_labels.h"

#include <algorithm>
#include <cctype>

namespace tessaro {

namespace {

// The bar under a lower-case symbol, and the serifs of 'I'.
constexpr int kBarGap = 80;
constexpr int kBarThickness = 60;
constexpr int kSerifWidth = 320;

PdfGlyphBox Union(const PdfGlyphBox& a, const PdfGlyphBox& b) {
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
          std::max(a.top, b.top)};
}

// The tight box of text set from its origin: each glyph's box, moved by the advances before it.
PdfGlyphBox TextBox(const std::string& text, const PdfFontMetrics& font) {
  PdfGlyphBox box;
  int advance = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A plain char may be signed, so a code above 127 would otherwise become a negative index.
    const auto code = static_cast<unsigned char>(text[k]);
    PdfGlyphBox glyph = font.box[code];
    glyph.left = static_cast<std::int16_t>(glyph.left + advance);
    glyph.right = static_cast<std::int16_t>(glyph.right + advance);
    // The first glyph replaces the starting box instead of joining it, so that box's initial
    // values never count.
    box = k == 0 ? glyph : Union(box, glyph);
    advance += font.width[code];
  }
  return box;
}

// Each bar is {left, bottom, right, top}. With a text bottom of 0 the bar beneath spans -140 to
// -80; an 'I' spanning 100 to 180 gets serifs from -20 to 300, inside its own height.
std::vector<PdfGlyphBox> BarsOf(const PaintSymbols& symbols, char symbol, const PdfGlyphBox& box) {
  if (HasUpperCaseTwin(symbols, symbol)) {
    const auto top = static_cast<std::int16_t>(box.bottom - kBarGap);
    return {{box.left, static_cast<std::int16_t>(top - kBarThickness), box.right, top}};
  }
  if (symbol == 'I') {
    const auto middle = (box.left + box.right) / 2;
    const auto left = static_cast<std::int16_t>(middle - kSerifWidth / 2);
    const auto right = static_cast<std::int16_t>(middle + kSerifWidth / 2);
    return {{left, static_cast<std::int16_t>(box.top - kBarThickness), right, box.top},
            {left, box.bottom, right, static_cast<std::int16_t>(box.bottom + kBarThickness)}};
  }
  return {};
}

}  // namespace

bool HasUpperCaseTwin(const PaintSymbols& symbols, char symbol) {
  if (std::islower(static_cast<unsigned char>(symbol)) == 0) return false;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
  // Starts at 1 because slot 0 belongs to no paint.
  for (int p = 1; p <= kSymbolCount; ++p) {
    if (symbols.PaintSymbolChars[static_cast<std::size_t>(p)] == upper) return true;
  }
  return false;
}

PatternLabelSet PatternLabelsOf(const PaintSymbols& symbols, PatternLabels choice) {
  const PdfFontMetrics& font = MetricsOf(PdfFont::Regular);
  PatternLabelSet labels;
  for (int p = 1; p <= kSymbolCount; ++p) {
    PatternLabel& label = labels[static_cast<std::size_t>(p)];
    const char symbol = symbols.PaintSymbolChars[static_cast<std::size_t>(p)];
    label.text = choice == PatternLabels::Numbers ? std::to_string(p) : std::string(1, symbol);
    label.box = TextBox(label.text, font);
    // Numbers get no bars, so the loop below then leaves their box alone.
    if (choice == PatternLabels::Symbols) label.bars = BarsOf(symbols, symbol, label.box);
    for (const PdfGlyphBox& bar : label.bars) label.box = Union(label.box, bar);
  }
  return labels;
}

}  // namespace tessaro
