#pragma once

#include <array>

#include "editor/editor_model.h"

namespace tessaro {

// Where the controls of the touch-up window go, in pixels of its client area.
struct TouchUpLayout {
  PixelRect PaintingPicture, VScroll, HScroll;
  PixelRect MarkFrame, SymbolSelect, AutoClean, Label2, SelectedPaintColor, ZoomFrame;
  PixelRect UndoEdit, RedoEdit;  // under the swatch
  // Tops of the three marker options inside their frame.
  std::array<int, 3> markerOptionTops{24, 48, 72};
  PixelRect Accept, QuitNow, LoadIt, SaveIt;
  // The client area that holds every control.
  int clientWidth = 0;
  int clientHeight = 0;
};

// Room the window's frame and title bar take from its outer height.
inline constexpr int kTitleBarHeight = 30;

// Lays the window out around a picture of width x height pixels. Landscape pictures get one row
// of control groups under the horizontal scroll bar, portrait pictures a column right of the
// picture; the outer height is at most the screen's. Where those rules would leave controls
// outside the window (a short portrait picture, a narrow or cut-off landscape one), the client
// area grows to hold them all; a window larger than the screen then scrolls its contents.
TouchUpLayout LayOutTouchUp(int width, int height, bool landscape, int screenHeight);

}  // namespace tessaro
