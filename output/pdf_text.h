#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/true_type_font.h"

namespace tessaro {

// Text for the PDF's fonts: in WinAnsiEncoding (one byte a character), measured with the fonts'
// own widths and broken into lines that fit a width.

// The characters of UTF-8 text; a byte that is not valid UTF-8 becomes U+FFFD.
std::u32string CodePoints(std::string_view utf8);

// UTF-8 text in WinAnsiEncoding: Latin-1 and the extra characters of Windows code page 1252
// (curly quotes, dashes, the euro sign, ...). A character the encoding cannot hold, a control
// character and a byte that is not valid UTF-8 each become "?".
std::string WinAnsiText(std::string_view utf8);

// The character of a code of WinAnsiEncoding; 0 for a code the encoding leaves empty (the control
// codes and five of 0x80 to 0x9F).
char32_t WinAnsiCharacter(unsigned char code);

// The advance of WinAnsi text at a font size, in the units of the size.
double TextWidth(std::string_view winAnsi, const PdfFontMetrics& font, double size);

// Greedy word wrap: as many words on a line as fit width, lines broken at spaces; a word wider
// than a line on its own is broken where it must, after as many characters as fit (at least one).
std::vector<std::string> WrapText(std::string_view winAnsi, const PdfFontMetrics& font, double size,
                                  double width);

}  // namespace tessaro
