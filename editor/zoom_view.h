#pragma once

#include <cstdint>
#include <vector>

#include "editor/editor_model.h"
#include "program/canvas.h"

namespace tessaro {

// The pixels of one character drawn in the symbol font: a mask of width x height whose top-left
// pixel lies at (left, top) from the text's top-left corner.
struct GlyphMask {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> on;  // row by row; non-zero where the character has a pixel
};

// Draws the editor's symbol characters: the text drawing lives with the windows' fonts.
class SymbolGlyphs {
 public:
  virtual ~SymbolGlyphs() = default;
  // The character in "Arial" at the given size in points.
  virtual const GlyphMask& glyph(char character, int pointSize) = 0;
};

// Where and how large a paint's symbol is drawn in a cell's box at a zoom: none below the
// difficulty's zoom threshold (Easy from zoom 2, Medium 3, Hard 4).
struct SymbolPlacement {
  bool shown = false;
  int pointSize = 0;
  int dx = 0;  // the text's top-left corner from the box's top-left corner
  int dy = 0;
};
SymbolPlacement PlaceSymbol(int stippleSize, int zoom);

// The symbol's text colour on a paint: white when the average of its components is below 100.
ColorValue SymbolTextColor(const PaintRecord& paint);

// Which pixels of a box of the given size the stipple's dot covers: 1 on its outline, 2 inside,
// 0 outside; the same pixels the canvas's ellipse over that box draws.
std::vector<std::uint8_t> DotMask(int boxSize);

// Draws the visible part of the editor's grid into the view canvas: with fullRedraw the canvas
// is first cleared to black; otherwise the cells are painted over what is there. Each cell gets
// its marker square (when a marker is chosen), its dot and, when symbols are shown and the zoom
// is high enough, its paint's symbol. glyphs may be null when no symbols are drawn.
void DrawZoomView(const EditorModel& editor, Canvas& canvas, bool fullRedraw, SymbolGlyphs* glyphs);

// The partial redraw after one stipple changed, on a canvas that shows the last redraw before the
// change: gives it exactly the pixels DrawZoomView(false) would, redrawing only the cells around
// that stipple. Returns the area whose pixels it may have changed.
PixelRect RedrawAroundStipple(const EditorModel& editor, Canvas& canvas, int column, int row,
                              SymbolGlyphs* glyphs);

}  // namespace tessaro
