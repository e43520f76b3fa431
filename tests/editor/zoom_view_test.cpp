/*
 * Checks the zoomed editor view pixel by pixel. Random programs are drawn by DrawZoomView and by a
 * reference drawing, or by RedrawAroundStipple and a partial redraw of the whole view. Both sides
 * of a comparison start from copies of one canvas, so a pixel that only one of them touches shows
 * as a difference. Tests with fixed pictures pin what a partial redraw keeps, where symbols sit,
 * their text colour and the last paint that has one. The random generators have fixed seeds, so a
 * failing round can be repeated.
 */
#include "editor/zoom_view.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "editor_fixture.h"
#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::EditorData;

// Glyphs larger than any real character: a checkerboard reaching up and left of the text
// corner and beyond the cell's box, so that overlaps between cells show.
class BlockGlyphs final : public SymbolGlyphs {
 public:
  // The mask is built on the first request and kept for later ones. A std::map does not move its
  // entries, so a returned reference stays valid while other glyphs are added. At size 4 the mask
  // is 12 by 12 pixels, set where x + y + character is divisible by 3.
  const GlyphMask& glyph(char character, int pointSize) override {
    GlyphMask& mask = glyphs_[{character, pointSize}];
    if (mask.on.empty()) {
      mask.left = -2;
      mask.top = -3;
      mask.width = mask.height = 2 * pointSize + 4;
      for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) mask.on.push_back((x + y + character) % 3 == 0);
      }
    }
    return mask;
  }

 private:
  std::map<std::pair<char, int>, GlyphMask> glyphs_;
};

// Each paint becomes one digit, which works for paints up to 9; the tests here use at most 5.
std::vector<std::string> RandomRows(std::mt19937& random, int columns, int rows, int paints) {
  std::vector<std::string> lines;
  for (const auto& row : testing::RandomPaintRows(random, columns, rows, paints, 0.5)) {
    std::string& line = lines.emplace_back();
    for (int paint : row) line += static_cast<char>('0' + paint);
  }
  return lines;
}

// Noise under a drawing reveals pixels that were left alone, which a plain background could hide.
Canvas NoiseCanvas(std::mt19937& random, int width, int height) {
  Canvas canvas(width, height);
  for (int i = 0; i < width * height; ++i)
    canvas.data()[i] = static_cast<ColorValue>(random() & 0xFFFFFF);
  return canvas;
}

TEST(DrawZoomView, DrawsMarkersAndDotsLikeTheCanvasShapes) {
  std::mt19937 random(7);
  for (int round = 0; round < 36; ++round) {
    const int size = 4 + 2 * (round % 3);
    ProgramData data = EditorData(size, RandomRows(random, 9 + round % 5, 7 + round % 4, 4), 4);
    data.SelectedPaint = 1 + round % 4;
    EditorModel editor(data);
    editor.marker = static_cast<Marker>(round % 3);
    for (int z = 1; z < 1 + round % 6; ++z) editor.zoomIn();
    editor.scrollTo(1 + round % 4, 1 + round % 3);
    const bool full = round % 2 == 0;
    Canvas expected = NoiseCanvas(random, editor.viewWidth(), editor.viewHeight());
    Canvas drawn = expected;
    testing::ReferenceZoomView(editor, expected, full);
    DrawZoomView(editor, drawn, full, nullptr);
    ASSERT_TRUE(drawn == expected) << "round " << round;
  }
}

TEST(DrawZoomView, APartialRedrawLeavesBoxCornersAndSymbolsOutsideTheDots) {
  ProgramData data = EditorData(8, {"1211", "1111", "1111"}, 2);
  EditorModel editor(data);
  BlockGlyphs glyphs;
  editor.zoomIn();
  editor.marker = Marker::Loners;
  editor.symbolsShown = true;
  Canvas canvas(editor.viewWidth(), editor.viewHeight());
  DrawZoomView(editor, canvas, true, &glyphs);
  // The symbol of stipple (1, 2) reaches into the bottom row of the box above, outside its dot.
  const ColorValue symbolText = SymbolTextColor(data.PaintColors[1]);
  // At this zoom the boxes of row 2 start at y 16. The symbol's offset of 2 and the glyph's top of
  // -3 put its first line at 16 + 2 - 3 = 15.
  EXPECT_EQ(canvas.pixel(4, 15), symbolText);
  EXPECT_EQ(canvas.pixel(16, 0), kWhite);  // the corner of the single stipple's box

  // Marker and symbols are now off, but their old pixels outside the dots must survive the partial
  // redraw; only the full redraw further down clears the corner.
  editor.marker = Marker::None;
  editor.symbolsShown = false;
  DrawZoomView(editor, canvas, false, &glyphs);
  EXPECT_EQ(canvas.pixel(16, 0), kWhite);
  EXPECT_EQ(canvas.pixel(4, 15), symbolText);
  EXPECT_EQ(canvas.pixel(24, 8), data.PaintColors[2].color());  // the dot's centre

  DrawZoomView(editor, canvas, true, &glyphs);
  EXPECT_EQ(canvas.pixel(16, 0), kBlack);
}

TEST(RedrawAroundStipple, GivesThePixelsOfAPartialRedrawOfTheWholeView) {
  std::mt19937 random(11);
  BlockGlyphs glyphs;
  for (int round = 0; round < 60; ++round) {
    const int size = 4 + 2 * (round % 3);
    ProgramData data = EditorData(size, RandomRows(random, 12, 10, 5), 5);
    data.SelectedPaint = 2;
    EditorModel editor(data);
    editor.marker = static_cast<Marker>(round % 3);
    editor.symbolsShown = round % 4 != 0;
    for (int z = 1; z < 1 + round % 7; ++z) editor.zoomIn();
    editor.scrollTo(1 + round % 5, 1 + round % 4);
    Canvas canvas = NoiseCanvas(random, editor.viewWidth(), editor.viewHeight());
    // Four rounds in five start with a partial draw, so noise left outside the dots has to survive
    // the redraw as well.
    DrawZoomView(editor, canvas, round % 5 == 0, &glyphs);

    const int column = 1 + static_cast<int>(random() % 12);
    const int row = 1 + static_cast<int>(random() % 10);
    editor.setPaint(column, row, static_cast<std::int16_t>(1 + random() % 5));
    // Copied after the paint change but before either redraw, so both start from the same outdated
    // pixels.
    Canvas expected = canvas;
    DrawZoomView(editor, expected, false, &glyphs);
    RedrawAroundStipple(editor, canvas, column, row, &glyphs);
    ASSERT_TRUE(canvas == expected) << "round " << round << ", stipple " << column << ", " << row;
  }
}

// The expected numbers follow straight lines in the zoom z. Size 8 has point size 4z - 4 and
// offsets 2z and z; size 6 has 4z, 2z - 2 and z - 4; size 4 has 2z, 2z - 6 and z - 4. Symbols
// appear from zoom 2, 3 and 4 respectively.
TEST(PlaceSymbol, FollowsTheDifficultysZoomThresholdSizesAndOffsets) {
  struct Case {
    int stippleSize, zoom;
    SymbolPlacement placement;
  };
  const Case cases[] = {
      {8, 1, {false, 0, 2, 1}},  {8, 2, {true, 4, 4, 2}},   {8, 10, {true, 36, 20, 10}},
      {6, 2, {false, 8, 2, -2}}, {6, 3, {true, 12, 4, -1}}, {6, 10, {true, 40, 18, 6}},
      {4, 3, {false, 6, 0, -1}}, {4, 4, {true, 8, 2, 0}},   {4, 10, {true, 20, 14, 6}},
  };
  for (const Case& c : cases) {
    const SymbolPlacement p = PlaceSymbol(c.stippleSize, c.zoom);
    SCOPED_TRACE(::testing::Message() << "size " << c.stippleSize << " zoom " << c.zoom);
    EXPECT_EQ(p.shown, c.placement.shown);
    if (!p.shown) continue;
    EXPECT_EQ(p.pointSize, c.placement.pointSize);
    EXPECT_EQ(p.dx, c.placement.dx);
    EXPECT_EQ(p.dy, c.placement.dy);
  }
}

// The components 0, 45 and 255 add up to 300, an average of exactly 100, while 299 must not be
// rounded up to it.
TEST(SymbolTextColor, IsBlackFromAComponentAverageOfExactly100) {
  EXPECT_EQ(SymbolTextColor(testing::MakePaint(100, 100, 100)), kBlack);
  EXPECT_EQ(SymbolTextColor(testing::MakePaint(0, 45, 255)), kBlack);
  EXPECT_EQ(SymbolTextColor(testing::MakePaint(99, 100, 100)), kWhite);  // 99.67
  EXPECT_EQ(SymbolTextColor(testing::MakePaint(0, 0, 0)), kWhite);
}

TEST(DrawZoomView, PaintsBeyondTheFiftySymbolsShowNoSymbol) {
  ProgramData data = EditorData(8, {"1211", "1111"}, 2);
  data.PaintColors = testing::TestPalette(60);
  data.StippleGrid(1, 1).Paint = 55;
  data.StippleGrid(2, 1).Paint = 50;
  EditorModel editor(data);
  BlockGlyphs glyphs;
  editor.zoomIn();  // the view shows the first row's first two stipples
  Canvas plain(editor.viewWidth(), editor.viewHeight());
  DrawZoomView(editor, plain, true, &glyphs);
  editor.symbolsShown = true;
  Canvas withSymbols(editor.viewWidth(), editor.viewHeight());
  DrawZoomView(editor, withSymbols, true, &glyphs);
  // Only the first stipple's box is compared. The neighbour's symbol starts at x 16 + 4 - 2 = 18
  // and stays out of it; a symbol from a second visible row would reach y 15 and spoil the
  // comparison.
  const int box = 8 * 2;
  for (int y = 0; y < box; ++y) {
    for (int x = 0; x < box; ++x) ASSERT_EQ(withSymbols.pixel(x, y), plain.pixel(x, y));
  }
  EXPECT_FALSE(withSymbols == plain);  // paint 50 has its symbol
}

}  // namespace
}  // namespace tessaro
