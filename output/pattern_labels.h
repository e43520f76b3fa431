#pragma once

#include <array>
#include <string>
#include <vector>

#include "output/pattern_layout.h"
#include "output/pdf_writer.h"
#include "program/symbol_shapes.h"

namespace tessaro {

// The label of each paint as the printed drawing shows it in its areas, in the regular font: the
// paint's number, or its symbol. A symbol is sized to its area, so a lower-case symbol whose
// upper-case twin is a symbol too ('x' and 'X') prints as tall as the twin elsewhere; it gets a
// bar beneath it, and 'I' gets serifs, so that it is not read as the digit 1.

// Lengths in thousandths of the font size from the text's origin on its baseline, y upwards.
struct PatternLabel {
  std::string text;               // WinAnsi; empty for slot 0
  PdfGlyphBox box;                // the tight box of the text and its marks together
  std::vector<PdfGlyphBox> bars;  // filled with the text's colour
};

using PatternLabelSet = std::array<PatternLabel, kSymbolCount + 1>;

PatternLabelSet PatternLabelsOf(const PaintSymbols& symbols, PatternLabels choice);

// Whether symbol is a lower-case letter whose upper-case form is a symbol too.
bool HasUpperCaseTwin(const PaintSymbols& symbols, char symbol);

}  // namespace tessaro
