/*
 * Checks the pure arithmetic that places the touch-up window's controls, from the picture's width
 * and height, its orientation and the screen height. Two tests pin exact positions, one for each
 * orientation. The other two check bounds over many pictures, so that every control stays inside
 * the client area.
 */
#include "editor/touch_up_layout.h"

#include <gtest/gtest.h>

#include "imaging/photo_geometry.h"

namespace tessaro {
namespace {

// Lists the rectangles for the bounds checks; a control left out here is not covered by them.
std::vector<PixelRect> Controls(const TouchUpLayout& l) {
  return {l.PaintingPicture, l.VScroll,   l.HScroll,   l.MarkFrame,
          l.SymbolSelect,    l.AutoClean, l.Label2,    l.SelectedPaintColor,
          l.UndoEdit,        l.RedoEdit,  l.ZoomFrame, l.Accept,
          l.QuitNow,         l.LoadIt,    l.SaveIt};
}

TEST(LayOutTouchUp, LandscapePicturesGetOneRowOfControlsUnderTheScrollBar) {
  const TouchUpLayout l = LayOutTouchUp(960, 640, true, 1080);
  EXPECT_EQ(l.VScroll, (PixelRect{960, 0, 977, 640}));
  EXPECT_EQ(l.HScroll, (PixelRect{0, 640, 960, 657}));
  // The row starts 5 pixels under the scroll bar: 657 + 5 = 662.
  EXPECT_EQ(l.MarkFrame, (PixelRect{0, 662, 137, 662 + 78}));  // 5 above the window's bottom
  EXPECT_EQ(l.SymbolSelect.left, 147);
  EXPECT_EQ(l.AutoClean.left, 294);
  EXPECT_EQ(l.Label2.left, 441);
  EXPECT_EQ(l.SelectedPaintColor.top, 662 + 25);
  EXPECT_EQ(l.ZoomFrame.left, 583);
  EXPECT_EQ(l.Accept.left, 725);
  EXPECT_EQ(l.QuitNow.top, 662 + 30);
  // "Reload" would end at 1004, beyond the window's 982: "Accept" and "Cancel" get narrower.
  EXPECT_EQ(l.Accept.right - l.Accept.left, 91);
  // The narrowed "Accept" ends at 725 + 91 = 816, and a gap of 5 gives 821.
  EXPECT_EQ(l.LoadIt.left, 821);
  EXPECT_EQ(l.SaveIt.left, 821);
  EXPECT_EQ(l.clientWidth, 982);
}

TEST(LayOutTouchUp, PortraitPicturesGetAColumnRightOfThePicture) {
  const TouchUpLayout l = LayOutTouchUp(480, 712, false, 768);
  EXPECT_EQ(l.MarkFrame, (PixelRect{507, 16, 644, 129}));
  EXPECT_EQ(l.SaveIt, (PixelRect{507, 616, 644, 641}));
  EXPECT_EQ(l.clientWidth, 664);
  EXPECT_EQ(l.clientHeight, 712 + 17 + 5);  // the horizontal scroll bar stays inside
}

TEST(LayOutTouchUp, EveryControlIsInsideTheWindowOnA1024By768Screen) {
  const ScreenSize screen{1024, 768};
  const std::pair<int, int> photos[] = {{1600, 1200}, {1920, 1080}, {1000, 1000}, {2000, 600},
                                        {1200, 1600}, {600, 2000},  {3000, 900}};
  for (const auto& [width, height] : photos) {
    for (int size : {8, 6, 4}) {
      // The picture size comes from the same fitting as an imported photo, so the layout is tried
      // with sizes that the screen and stipple size produce.
      const PhotoGeometry g = FitPhotoToScreen(width, height, screen, size);
      const TouchUpLayout l = LayOutTouchUp(g.WorkWidth, g.WorkHeight, g.landscape, screen.height);
      SCOPED_TRACE(::testing::Message() << width << " x " << height << " at stipple size " << size);
      EXPECT_LE(l.clientWidth, screen.width);
      // The client area excludes the title bar, so its height is added before comparing with the
      // screen.
      EXPECT_LE(l.clientHeight + kTitleBarHeight, screen.height);
      for (const PixelRect& r : Controls(l)) {
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, l.clientWidth);
        EXPECT_LE(r.bottom, l.clientHeight);
        // Strictly less, so that a control squeezed to nothing fails too.
        EXPECT_LT(r.left, r.right);
        EXPECT_LT(r.top, r.bottom);
      }
    }
  }
}

// With a picture of 200 x 120 the controls, not the picture, have to set the size of the window.
TEST(LayOutTouchUp, ShortPicturesStillHoldEveryControl) {
  for (const bool landscape : {true, false}) {
    const TouchUpLayout l = LayOutTouchUp(200, 120, landscape, 768);
    for (const PixelRect& r : Controls(l)) {
      EXPECT_LE(r.right, l.clientWidth);
      EXPECT_LE(r.bottom, l.clientHeight);
    }
  }
}

}  // namespace
}  // namespace tessaro
