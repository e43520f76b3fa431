#include "editor/zoom_view.h"

#include <algorithm>

#include "editor/auto_clean.h"
#include "output/paint_symbols.h"
#include "program/level.h"

namespace tessaro {

namespace {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The dot's pixels in each row of its box: one run from first to last (empty when last < first).
struct DotSpan {
  int first = 0;
  int last = -1;
};

std::vector<DotSpan> DotSpans(int boxSize) {
  const std::vector<std::uint8_t> mask = DotMask(boxSize);
  std::vector<DotSpan> spans(static_cast<std::size_t>(std::max(boxSize, 0)));
  for (int y = 0; y < boxSize; ++y) {
    DotSpan& span = spans[static_cast<std::size_t>(y)];
    for (int x = 0; x < boxSize; ++x) {
      if (!mask[static_cast<std::size_t>(y * boxSize + x)]) continue;
      if (span.last < span.first) span.first = x;
      span.last = x;
    }
  }
  return spans;
}

// Draws cells of the visible grid onto the canvas, writing only pixels inside clip. A cell draws
// into its box and, with its symbol, at most one box further in each direction.
class CellPainter {
 public:
  CellPainter(const EditorModel& editor, Canvas& canvas, const PixelRect& clip,
              SymbolGlyphs* glyphs)
      : editor_(editor),
        canvas_(canvas),
        clip_(Intersect(clip, {0, 0, canvas.width(), canvas.height()})),
        box_(editor.StippleSize() * editor.zoom()),
        dotSpans_(DotSpans(box_)),
        symbol_(PlaceSymbol(editor.StippleSize(), editor.zoom())),
        glyphs_(glyphs) {
    symbol_.shown = symbol_.shown && editor.symbolsShown && glyphs != nullptr;
    for (int k = 0; k <= editor.StipplePaintCount(); ++k) {
      colors_.push_back(editor.StipplePaints[k].color());
      textColors_.push_back(SymbolTextColor(editor.StipplePaints[k]));
    }
  }

  // Every visible cell, rows outer, whose drawing can reach the clip.
  void paintCells(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    if (clip_.left >= clip_.right || clip_.top >= clip_.bottom) return;
    firstColumn = std::max(firstColumn, editor_.FirstColumn);
    firstRow = std::max(firstRow, editor_.FirstRow);
    lastColumn = std::min(lastColumn, editor_.FirstColumn + editor_.ColumnSpan);
    lastRow = std::min(lastRow, editor_.FirstRow + editor_.RowSpan);
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) paintCell(column, row);
    }
  }

 private:
  void paintCell(int column, int row) {
    const int p = editor_.EditorPaintGrid(column, row).Paint;
    const bool known = p >= 0 && p <= editor_.StipplePaintCount();
    const PixelRect box = editor_.cellBox(column, row);
    switch (editor_.marker) {
      case Marker::None: break;
      case Marker::Loners:
        fill(box, CheckEditorLoner(editor_, column, row, p) ? kWhite : kBlack);
        break;
      case Marker::SelectedPaint: fill(box, p == editor_.SelectedPaint() ? kWhite : kBlack); break;
    }
    stampDot(box, known ? colors_[static_cast<std::size_t>(p)] : kBlack);
    if (symbol_.shown && known && p >= 1 && p <= kSymbolCount) {
      stampSymbol(box, p, textColors_[static_cast<std::size_t>(p)]);
    }
  }

  void fill(const PixelRect& area, ColorValue color) {
    const PixelRect r = Intersect(area, clip_);
    for (int y = r.top; y < r.bottom; ++y) {
      std::fill_n(canvas_.data() + static_cast<std::ptrdiff_t>(y) * canvas_.width() + r.left,
                  std::max(r.right - r.left, 0), color);
    }
  }

  void stampDot(const PixelRect& box, ColorValue color) {
    const int top = std::max(box.top, clip_.top);
    const int bottom = std::min(box.bottom, clip_.bottom);
    for (int y = top; y < bottom; ++y) {
      const DotSpan& span = dotSpans_[static_cast<std::size_t>(y - box.top)];
      const int left = std::max(box.left + span.first, clip_.left);
      const int right = std::min(box.left + span.last + 1, clip_.right);
      if (left >= right) continue;
      std::fill_n(canvas_.data() + static_cast<std::ptrdiff_t>(y) * canvas_.width() + left,
                  right - left, color);
    }
  }

  void stampSymbol(const PixelRect& box, int p, ColorValue color) {
    const GlyphMask& glyph = glyphs_->glyph(kSymbolCharacters[p], symbol_.pointSize);
    const int left = box.left + symbol_.dx + glyph.left;
    const int top = box.top + symbol_.dy + glyph.top;
    // A symbol never reaches beyond the neighbouring boxes, so that a redraw around one stipple
    // can bound what it touches.
    const PixelRect reach{box.left - box_, box.top - box_, box.right + box_, box.bottom + box_};
    const PixelRect r =
        Intersect(Intersect({left, top, left + glyph.width, top + glyph.height}, reach), clip_);
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint8_t* mask = &glyph.on[static_cast<std::size_t>((y - top) * glyph.width)];
      ColorValue* line = canvas_.data() + static_cast<std::ptrdiff_t>(y) * canvas_.width();
      for (int x = r.left; x < r.right; ++x) {
        if (mask[x - left]) line[x] = color;
      }
    }
  }

  const EditorModel& editor_;
  Canvas& canvas_;
  PixelRect clip_;
  int box_;
  std::vector<DotSpan> dotSpans_;
  SymbolPlacement symbol_;
  SymbolGlyphs* glyphs_;
  // The dot and symbol colours of each paint of the editor's palette.
  std::vector<ColorValue> colors_;
  std::vector<ColorValue> textColors_;
};

}  // namespace

SymbolPlacement PlaceSymbol(int stippleSize, int zoom) {
  const Level* level = FindLevelOfSize(stippleSize);
  if (level == nullptr) return {};
  const EditorSymbolLayout& symbol = level->editorSymbol;
  return {zoom >= symbol.fromZoom, symbol.pointSize.at(zoom), symbol.dx.at(zoom),
          symbol.dy.at(zoom)};
}

ColorValue SymbolTextColor(const PaintRecord& paint) {
  // (red + green + blue) / 3 < 100, in whole numbers.
  return paint.Red + paint.Green + paint.Blue < 300 ? kWhite : kBlack;
}

std::vector<std::uint8_t> DotMask(int boxSize) {
  if (boxSize <= 0) return {};
  Canvas shape(boxSize, boxSize, 0);
  shape.outlineColor = 1;
  shape.fillColor = 2;
  shape.ellipse(0, 0, boxSize, boxSize);
  return std::vector<std::uint8_t>(shape.data(), shape.data() + boxSize * boxSize);
}

void DrawZoomView(const EditorModel& editor, Canvas& canvas, bool fullRedraw,
                  SymbolGlyphs* glyphs) {
  if (fullRedraw) canvas.fill(kBlack);
  CellPainter painter(editor, canvas, {0, 0, canvas.width(), canvas.height()}, glyphs);
  painter.paintCells(editor.FirstColumn, editor.FirstColumn + editor.ColumnSpan, editor.FirstRow,
                     editor.FirstRow + editor.RowSpan);
}

PixelRect RedrawAroundStipple(const EditorModel& editor, Canvas& canvas, int column, int row,
                              SymbolGlyphs* glyphs) {
  // The stipple's own drawing and the loner markers of its eight neighbours can change; each of
  // those cells draws within one box of its own, so the pixels that can change lie within two
  // boxes of the stipple. Every cell that can draw there is drawn again, in the usual order,
  // writing only inside that area: what the cells draw is the same as before the change outside
  // it, and drawing a cell twice in the same state gives the same pixels.
  const PixelRect first = editor.cellBox(column - 2, row - 2);
  const PixelRect last = editor.cellBox(column + 2, row + 2);
  const PixelRect area{first.left, first.top, last.right, last.bottom};
  CellPainter painter(editor, canvas, area, glyphs);
  painter.paintCells(column - 3, column + 3, row - 3, row + 3);
  return area;
}

}  // namespace tessaro
