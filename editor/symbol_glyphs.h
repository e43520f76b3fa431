#pragma once

#include <map>
#include <utility>

#include "editor/zoom_view.h"

namespace tessaro {

// The symbol characters drawn in "Arial" (Liberation Sans where Arial is not installed) without
// antialiasing, so that a character drawn again over itself gives the same pixels. Each
// character and size is drawn once and kept.
class FontSymbolGlyphs final : public SymbolGlyphs {
 public:
  const GlyphMask& glyph(char character, int pointSize) override;

 private:
  std::map<std::pair<char, int>, GlyphMask> glyphs_;
};

}  // namespace tessaro
