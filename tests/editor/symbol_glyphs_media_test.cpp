#include <gtest/gtest.h>

#include <QGuiApplication>

#include "editor/symbol_glyphs.h"
#include "output/paint_symbols.h"

namespace tessaro {
namespace {

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "symbol_glyphs_media_test";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
}

class SymbolGlyphsMedia : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApplication(); }
  FontSymbolGlyphs glyphs;
};

// The redraw around one stipple relies on every symbol staying within one box of its own.
TEST_F(SymbolGlyphsMedia, EverySymbolAtEveryZoomStaysWithinTheNeighbouringBoxes) {
  for (int size : {8, 6, 4}) {
    for (int zoom = 1; zoom <= 10; ++zoom) {
      const SymbolPlacement place = PlaceSymbol(size, zoom);
      if (!place.shown) continue;
      const int box = size * zoom;
      for (int p = 1; p <= kSymbolCount; ++p) {
        const GlyphMask& glyph = glyphs.glyph(kSymbolCharacters[p], place.pointSize);
        SCOPED_TRACE(::testing::Message()
                     << "'" << kSymbolCharacters[p] << "' at size " << size << ", zoom " << zoom);
        ASSERT_GT(glyph.width, 0);
        ASSERT_EQ(glyph.on.size(), static_cast<std::size_t>(glyph.width * glyph.height));
        const int left = place.dx + glyph.left;
        const int top = place.dy + glyph.top;
        EXPECT_GE(left, -box);
        EXPECT_GE(top, -box);
        EXPECT_LE(left + glyph.width, 2 * box);
        EXPECT_LE(top + glyph.height, 2 * box);
      }
    }
  }
}

TEST_F(SymbolGlyphsMedia, DrawsSolidCharactersOfTheFontsSize) {
  // At 30 points (40 pixels) a digit of Liberation Sans is about 0.72 em tall.
  const GlyphMask& one = glyphs.glyph('1', 30);
  EXPECT_GE(one.height, 26);
  EXPECT_LE(one.height, 32);
  const GlyphMask& w = glyphs.glyph('W', 30);
  EXPECT_GT(w.width, 2 * one.width);
  // The mask is cut to the character's ink: its first and last rows and columns hold some.
  const auto ink = [&w](int x, int y) { return w.on[static_cast<std::size_t>(y * w.width + x)]; };
  bool top = false, bottom = false, left = false, right = false;
  for (int x = 0; x < w.width; ++x) top |= ink(x, 0) != 0, bottom |= ink(x, w.height - 1) != 0;
  for (int y = 0; y < w.height; ++y) left |= ink(0, y) != 0, right |= ink(w.width - 1, y) != 0;
  EXPECT_TRUE(top && bottom && left && right);
  EXPECT_EQ(&glyphs.glyph('W', 30), &w);  // drawn once and kept
  EXPECT_NE(glyphs.glyph('W', 12).width, w.width);
}

}  // namespace
}  // namespace tessaro
