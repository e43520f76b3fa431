#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/status.h"

namespace tessaro {

// A TrueType font as the PDF writer uses it: the metrics of the codes of WinAnsiEncoding, in
// thousandths of the font size, and the font program cut down to the glyphs a document shows, for
// embedding. The file is outside input: a damaged or cut-off font is refused, never read past.

// A glyph's tight box, y upwards from the baseline.
struct PdfGlyphBox {
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct PdfFontMetrics {
  int ascender = 0;   // top of the tall lower-case letters
  int descender = 0;  // bottom of the descenders, below 0
  int capHeight = 0;
  std::array<int, 256> width{};  // advance; that of the font's missing glyph where it has none
  std::array<PdfGlyphBox, 256> box{};
  PdfGlyphBox fontBox;  // the box of all the font's glyphs
};

class TrueTypeFont {
 public:
  const PdfFontMetrics& metrics() const { return metrics_; }
  // The font file with the tables a PDF viewer needs and only the glyphs of the codes given (and
  // the glyphs those are built from, and the missing glyph); the other glyphs are left empty, so
  // that glyph numbers and the character map stay as they were.
  std::string program(const std::bitset<256>& codes) const;

 private:
  friend class TrueTypeReader;
  PdfFontMetrics metrics_;
  // The tables to embed as they stand, by tag in the order the file's table directory requires.
  std::map<std::string, std::string> tables_;
  std::vector<std::string> glyphs_;           // the outline of each glyph, empty for a blank
  std::vector<std::vector<int>> components_;  // of each composite glyph, the glyphs it is made of
  std::array<int, 256> glyphOfCode_{};
};

// The font of a TrueType file's bytes, or nothing when they are not a whole TrueType font with
// the tables the PDF needs (head, hhea, maxp, hmtx, loca, glyf, cmap with a Unicode subtable of
// format 4, OS/2).
std::optional<TrueTypeFont> ReadTrueTypeFont(std::string_view file);

// The font of the file at path; an error (which starts in lower case, to follow what cannot be
// done without the font) names the file and says whether it cannot be read or is damaged.
Status ReadTrueTypeFontFile(const std::filesystem::path& path, TrueTypeFont& font);

}  // namespace tessaro
