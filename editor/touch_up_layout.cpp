/*
 * Computes the window's rectangles from the picture size, each group placed relative to ones
 * already set. The picture and scroll bars come first, then a row or a column of groups, then the
 * undo buttons, which need the swatch's position. Last, the client area is widened and heightened
 * until the controls fit.
 */
#include "editor/touch_up_layout.h"

#include <algorithm>
#include <initializer_list>

namespace tessaro {

namespace {

constexpr int kScrollBar = 17;
constexpr int kGroupWidth = 137;
constexpr int kButtonHeight = 25;
// The lowest the marker options reach inside their frame (top 45, height 17) plus a margin.
constexpr int kMarkFrameMinHeight = 70;

PixelRect At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

int Width(const PixelRect& r) { return r.right - r.left; }

// Undo and redo sit side by side under the selected paint's swatch.
void LayOutUndoButtons(TouchUpLayout& l) {
  // The two buttons and their gap, 66 + 5 + 66, fill the group width of 137. In the column they
  // span 388 to 413, just above the zoom frame at 416.
  const int top = l.SelectedPaintColor.bottom + 3;
  l.UndoEdit = At(l.SelectedPaintColor.left, top, 66, kButtonHeight);
  l.RedoEdit = At(l.UndoEdit.right + 5, top, 66, kButtonHeight);
}

void LayOutRow(TouchUpLayout& l, int windowHeight, int windowWidth) {
  const int top = l.HScroll.bottom + 5;
  // The frame takes the height left below the scroll bar: an uncut picture 400 high gives a window
  // of 535, top 422 and a frame of 535 - 422 - 30 - 5 = 78.
  l.MarkFrame = At(0, top, kGroupWidth, windowHeight - top - kTitleBarHeight - 5);
  l.markerOptionTops = {15, 30, 45};
  l.SymbolSelect = At(Width(l.MarkFrame) + 10, top, kGroupWidth, 65);
  l.AutoClean = At(l.SymbolSelect.right + 10, top, kGroupWidth, 65);
  l.Label2 = At(l.AutoClean.right + 10, top, kGroupWidth, 25);
  l.SelectedPaintColor = At(l.Label2.left, l.Label2.bottom, kGroupWidth, 25);
  l.ZoomFrame = At(l.SelectedPaintColor.right + 5, top, kGroupWidth, 49);
  l.Accept = At(l.ZoomFrame.right + 5, top, kGroupWidth, kButtonHeight);
  l.QuitNow = At(l.Accept.left, l.Accept.bottom + 5, kGroupWidth, kButtonHeight);
  l.LoadIt = At(l.Accept.right + 5, top, kGroupWidth, kButtonHeight);
  l.SaveIt = At(l.QuitNow.right + 5, l.QuitNow.top, kGroupWidth, kButtonHeight);
  // At full width LoadIt ends at 1004, so pictures narrower than 982 come here. The buttons shrink
  // from 137 to 91 and LoadIt then ends at 958; it must be moved before SaveIt, which takes its
  // left edge.
  if (l.LoadIt.right > windowWidth) {
    // Narrower "Accept" and "Cancel" make room for the other two buttons.
    const int narrow = static_cast<int>(kGroupWidth / 1.5);
    l.Accept.right = l.Accept.left + narrow;
    l.QuitNow.right = l.QuitNow.left + narrow;
    l.LoadIt = At(l.Accept.right + 5, l.LoadIt.top, kGroupWidth, kButtonHeight);
    l.SaveIt = At(l.LoadIt.left, l.SaveIt.top, kGroupWidth, kButtonHeight);
  }
  // A height cut to the screen's can leave too little for the options, or even a negative height.
  if (l.MarkFrame.bottom - l.MarkFrame.top < kMarkFrameMinHeight) {
    l.MarkFrame.bottom = l.MarkFrame.top + kMarkFrameMinHeight;
  }
}

void LayOutColumn(TouchUpLayout& l) {
  const int left = l.VScroll.right + 10;
  l.MarkFrame = At(left, 16, kGroupWidth, 113);
  l.SymbolSelect = At(left, 136, kGroupWidth, 65);
  l.AutoClean = At(left, 248, kGroupWidth, 65);
  l.Label2 = At(left, 344, kGroupWidth, 25);
  l.SelectedPaintColor = At(left, 360, kGroupWidth, 25);
  l.ZoomFrame = At(left, 416, kGroupWidth, 49);
  l.Accept = At(left, 496, kGroupWidth, kButtonHeight);
  l.QuitNow = At(left, 536, kGroupWidth, kButtonHeight);
  l.LoadIt = At(left, 576, kGroupWidth, kButtonHeight);
  l.SaveIt = At(left, 616, kGroupWidth, kButtonHeight);
}

}  // namespace

TouchUpLayout LayOutTouchUp(int width, int height, bool landscape, int screenHeight) {
  TouchUpLayout l;
  l.PaintingPicture = At(0, 0, width, height);
  l.VScroll = At(width, 0, kScrollBar, height);
  l.HScroll = At(0, height, width, kScrollBar);

  int windowWidth = 0;
  int windowHeight = landscape ? kScrollBar + height + 113 + 5 : height + 50;
  // Capped before the row is laid out, because the marker frame's height is derived from it.
  windowHeight = std::min(windowHeight, screenHeight);
  if (landscape) {
    windowWidth = kScrollBar + width + 5;
    LayOutRow(l, windowHeight, windowWidth);
    LayOutUndoButtons(l);
  } else {
    LayOutColumn(l);
    LayOutUndoButtons(l);
    windowWidth = l.MarkFrame.right + 20;
  }

  l.clientWidth = windowWidth;
  l.clientHeight = windowHeight - kTitleBarHeight;
  // Label2 and Accept need no check: SelectedPaintColor and QuitNow share their left edge and
  // width and reach lower. A portrait picture 500 high starts with a client height of 520, and
  // SaveIt's bottom at 641 raises it to 646.
  for (const PixelRect& r :
       {l.VScroll, l.HScroll, l.MarkFrame, l.SymbolSelect, l.AutoClean, l.SelectedPaintColor,
        l.UndoEdit, l.RedoEdit, l.ZoomFrame, l.QuitNow, l.LoadIt, l.SaveIt}) {
    l.clientWidth = std::max(l.clientWidth, r.right + 5);
    l.clientHeight = std::max(l.clientHeight, r.bottom + 5);
  }
  return l;
}

}  // namespace tessaro
