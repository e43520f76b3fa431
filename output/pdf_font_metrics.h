#pragma once

#include <array>
#include <cstdint>

namespace tessaro {

// The metrics of the two standard PDF fonts the pattern uses, Helvetica and Helvetica-Bold, for
// each code of WinAnsiEncoding, in thousandths of the font size. The PDF names the fonts without
// embedding them; every viewer has them (or a metric-compatible face such as Nimbus Sans).

// A glyph's tight box, y upwards from the baseline.
struct PdfGlyphBox {
  std::int16_t left = 0, bottom = 0, right = 0, top = 0;
};

struct PdfFontMetrics {
  int ascender = 0;   // top of the tall lower-case letters
  int descender = 0;  // bottom of the descenders, below 0
  int capHeight = 0;
  std::array<std::uint16_t, 256> width{};  // advance; 0 for a code the encoding leaves empty
  std::array<PdfGlyphBox, 256> box{};
};

extern const PdfFontMetrics kHelveticaMetrics;
extern const PdfFontMetrics kHelveticaBoldMetrics;

}  // namespace tessaro
