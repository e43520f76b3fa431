#pragma once

// Program data with a stipple picture for the touch-up editor's tests, and a literal drawing of
// the editor's view to compare the fast one with.

#include <cmath>
#include <string>
#include <vector>

#include "editor/editor_model.h"
#include "painting/stipple_picture_fixture.h"
#include "program/canvas.h"

namespace tessaro::testing {

// A stipple picture of the given rows of digits (one paint per digit) at a stipple size.
inline ProgramData EditorData(int stippleSize, const std::vector<std::string>& rows,
                              int paintCount = 9) {
  ProgramData data;
  SetUpStipplePicture(data, stippleSize, DigitRows(rows), TestPalette(paintCount));
  data.checkedDifficulty = stippleSize == 8   ? Difficulty::Easy
                           : stippleSize == 6 ? Difficulty::Medium
                                              : Difficulty::Hard;
  return data;
}

// An empty grid of columns x rows stipples, for the geometry of the view.
inline ProgramData GridOfSize(int columns, int rows, int stippleSize = 8) {
  ProgramData data;
  data.StippleSize = stippleSize;
  data.HalfStippleSize = stippleSize / 2;
  data.GridColumns = columns;
  data.GridRows = rows;
  data.StippleGrid.reallocate(columns, rows);
  data.PaintColors.append(PaintRecord{});
  return data;
}

// How many cells past the first one the view shows of a line of cells at a zoom: the cells
// divided by the zoom, less one, rounded half to even (1.5 to 2, 2.5 to 2).
inline int CellsPastTheFirstInView(int cells, float zoom) {
  return static_cast<int>(std::nearbyint(static_cast<double>(cells) / zoom - 1));
}

// The view drawn as the algorithm describes it, with the canvas's own rectangle and ellipse:
// per visible cell a marker square (white or black), then the dot over the box. No symbols.
inline void ReferenceZoomView(const EditorModel& editor, Canvas& canvas, bool fullRedraw) {
  canvas.fillStyle = Canvas::FillStyle::Solid;
  if (fullRedraw) {
    canvas.outlineColor = canvas.fillColor = kBlack;
    canvas.rectangle(0, 0, canvas.width(), canvas.height());
  }
  const int box = editor.StippleSize() * static_cast<int>(editor.ZoomFactor);
  const int lastRow =
      editor.FirstRow + CellsPastTheFirstInView(editor.GridRows(), editor.ZoomFactor);
  const int lastColumn =
      editor.FirstColumn + CellsPastTheFirstInView(editor.GridColumns(), editor.ZoomFactor);
  for (int row = editor.FirstRow; row <= lastRow; ++row) {
    for (int col = editor.FirstColumn; col <= lastColumn; ++col) {
      const int p = editor.EditorPaintGrid(col, row).Paint;
      const int left = (col - editor.FirstColumn) * box;
      const int top = (row - editor.FirstRow) * box;
      bool white = false;
      bool square = true;
      if (editor.marker == Marker::Loners) {
        // No neighbour of the same paint. A neighbour to the right or below counts only before
        // the last column or row, one to the left or above only from column or row 1.
        white = true;
        const auto takesPart = [](int offset, int at, int last) {
          return offset == 0 || (offset < 0 ? at >= 1 : at < last);
        };
        for (int dr = -1; dr <= 1; ++dr) {
          for (int dc = -1; dc <= 1; ++dc) {
            const int k = col + dc, r = row + dr;
            if ((dr || dc) && takesPart(dc, k, editor.GridColumns()) &&
                takesPart(dr, r, editor.GridRows()) && editor.EditorPaintGrid(k, r).Paint == p) {
              white = false;
            }
          }
        }
      } else if (editor.marker == Marker::SelectedPaint) {
        white = p == editor.SelectedPaint();
      } else {
        square = false;
      }
      if (square) {
        canvas.outlineColor = canvas.fillColor = white ? kWhite : kBlack;
        canvas.rectangle(left, top, left + box, top + box);
      }
      canvas.outlineColor = canvas.fillColor = editor.StipplePaints[p].color();
      canvas.ellipse(left, top, left + box, top + box);
    }
  }
}

}  // namespace tessaro::testing
