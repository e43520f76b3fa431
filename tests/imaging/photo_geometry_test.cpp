/*
 * Checks how a photo is fitted to a screen: the working area in whole stipples, the canvas around
 * it and the window around that. A table of worked sizes pins down exact results for landscape,
 * square, portrait and extreme shapes. A random sweep then checks the rules that must hold for
 * other photos, screens and stipple sizes.
 */
#include "imaging/photo_geometry.h"

#include <gtest/gtest.h>

#include <random>

namespace tessaro {
namespace {

// One row of the table: photo, screen and stipple size go in, the rest is expected. Work sizes are
// multiples of the stipple size, while the frame may be a little larger. In these rows a landscape
// window adds 15 to the frame's width and 5 to its height. A portrait window adds 13 to the width
// and is one pixel lower than the screen.
struct FitCase {
  const char* name;
  int bmpWidth, bmpHeight;
  ScreenSize screen;
  int stippleSize;
  bool landscape;
  int workWidth, workHeight;
  int frameWidth, frameHeight;
  int windowWidth, windowHeight;
};

// GoogleTest finds this function by its name and argument type and prints the case's name; without
// it, a failure would show the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitPhotoToScreenTest : public ::testing::TestWithParam<FitCase> {};

// For 640 x 480 on 1024 x 768, the frame height is 768 - 130 - 5 = 633 and the width 633 * 43 / 32
// = 850.6, rounded to 851. With stipples of 8 the work area is 106 * 8 = 848 by 79 * 8 = 632; with
// stipples of 6 it is 846 by 630.
TEST_P(FitPhotoToScreenTest, GivesTheDescribedSizes) {
  const FitCase& c = GetParam();
  const PhotoGeometry g = FitPhotoToScreen(c.bmpWidth, c.bmpHeight, c.screen, c.stippleSize);
  EXPECT_EQ(g.landscape, c.landscape);
  EXPECT_EQ(g.WorkWidth, c.workWidth);
  EXPECT_EQ(g.WorkHeight, c.workHeight);
  EXPECT_EQ(g.frameWidth, c.frameWidth);
  EXPECT_EQ(g.frameHeight, c.frameHeight);
  EXPECT_EQ(g.windowWidth, c.windowWidth);
  EXPECT_EQ(g.windowHeight, c.windowHeight);
}

// Sizes worked out by hand from the fitting rules. 640 x 480 has the proportion 43 : 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitPhotoToScreenTest,
    ::testing::Values(
        // Width capped at 960, height 712 too tall for the screen: shrunk to 633 pixels.
        FitCase{
            "Vga_Easy_SmallScreen", 640, 480, {1024, 768}, 8, true, 848, 632, 851, 633, 866, 638},
        FitCase{
            "Vga_Medium_SmallScreen", 640, 480, {1024, 768}, 6, true, 846, 630, 851, 633, 866, 638},
        FitCase{
            "Vga_Hard_SmallScreen", 640, 480, {1024, 768}, 4, true, 848, 632, 851, 633, 866, 638},
        FitCase{
            "Vga_Easy_LargeScreen", 640, 480, {1920, 1080}, 8, true, 960, 712, 960, 712, 975, 717},
        FitCase{"Vga_Medium_LargeScreen",
                640,
                480,
                {1920, 1080},
                6,
                true,
                960,
                714,
                960,
                714,
                975,
                719},
        // A square photo is landscape; its height is capped at 768, and its width follows.
        FitCase{
            "Square_LargeScreen", 500, 500, {1920, 1080}, 8, true, 768, 768, 768, 768, 783, 773},
        FitCase{"Square512_Medium_LargeScreen",
                512,
                512,
                {1920, 1080},
                6,
                true,
                768,
                768,
                768,
                768,
                783,
                773},
        // 67 : 57 in window units: the width from 768 * 67/57 = 902.7, floored to 896.
        FitCase{"NearlySquare_LargeScreen",
                1000,
                850,
                {1920, 1080},
                8,
                true,
                896,
                768,
                896,
                768,
                911,
                773},
        FitCase{"Square_SmallScreen", 500, 500, {1024, 768}, 8, true, 632, 632, 633, 633, 648, 638},
        // Landscape width from a narrow screen: 798 pixels, floored to the stipple size.
        FitCase{"Vga_Medium_NarrowScreen",
                640,
                480,
                {800, 1080},
                6,
                true,
                798,
                588,
                798,
                588,
                813,
                593},
        // Portrait photos take the screen's height less 51 pixels, at most 960.
        FitCase{"Portrait_Easy_SmallScreen",
                480,
                640,
                {1024, 768},
                8,
                false,
                528,
                712,
                528,
                712,
                541,
                767},
        FitCase{"Portrait_Medium_LargeScreen",
                480,
                640,
                {1920, 1080},
                6,
                false,
                714,
                960,
                714,
                960,
                727,
                1079},
        FitCase{
            "Portrait_Hard_Tall", 300, 1200, {1920, 1080}, 4, false, 240, 960, 240, 960, 253, 1079},
        // The short side of a portrait photo is capped at 768; the height follows, 768 * 67/60.
        FitCase{"Portrait_WidthCapped",
                900,
                1000,
                {1920, 1080},
                8,
                false,
                768,
                856,
                768,
                856,
                781,
                1079},
        // A strip too thin for one row of stipples.
        FitCase{"Strip", 2000, 10, {1920, 1080}, 8, true, 960, 0, 960, 0, 975, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The rounding shows in the sizes: at a width of 960, 43 : 32 gives a height of 714.4, floored to
// 712 for stipples of 8, where an exact 4 : 3 would give 720.
TEST(FitPhotoToScreen, RoundsTheProportionToWholePixelsOfWindowUnits) {
  const PhotoGeometry g = FitPhotoToScreen(640, 480, {1920, 1080}, 8);
  EXPECT_EQ(g.AspectWidth, 43);
  EXPECT_EQ(g.AspectHeight, 32);
}

TEST(FitPhotoToScreen, KeepsStippleMultiplesCapsAndTheCanvasAroundTheStipples) {
  // The fixed seed repeats the same trials, so a failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(1, 12000);
  std::uniform_int_distribution<int> screen(300, 4000);
  for (int trial = 0; trial < 3000; ++trial) {
    const int width = side(random);
    const int height = side(random);
    // Braces evaluate their values from left to right, so the width is drawn before the height. In
    // a function call's arguments that order would be open.
    const ScreenSize size{screen(random), screen(random)};
    for (int s : {8, 6, 4}) {
      const PhotoGeometry g = FitPhotoToScreen(width, height, size, s);
      // The trace gives the inputs of a failing trial, which the bare assertions would not show.
      SCOPED_TRACE(testing::Message() << width << "x" << height << " on " << size.width << "x"
                                      << size.height << " S=" << s);
      ASSERT_EQ(g.WorkWidth % s, 0);
      ASSERT_EQ(g.WorkHeight % s, 0);
      // The caps belong to the long and short side, so they change places between landscape and
      // portrait.
      ASSERT_LE(g.WorkWidth, g.landscape ? kMaxLongSide : kMaxShortSide);
      ASSERT_LE(g.WorkHeight, g.landscape ? kMaxShortSide : kMaxLongSide);
      // The canvas must contain the whole work area, or stipples at the right and bottom would be
      // cut off.
      ASSERT_GE(g.frameWidth, g.WorkWidth);
      ASSERT_GE(g.frameHeight, g.WorkHeight);
      // The leftover strip may be as wide as one stipple but no wider. On the small screen above,
      // 851 - 846 = 5 with stipples of 6.
      ASSERT_LT(g.frameWidth - g.WorkWidth, s + 1);
      ASSERT_LT(g.frameHeight - g.WorkHeight, s + 1);
      if (g.landscape) {
        // A landscape window leaves at least 130 pixels of the screen's height free. Portrait
        // windows are left out because they take nearly the full height, such as 1079 of 1080.
        ASSERT_LE(g.windowHeight + 130, size.height);
      }
    }
  }
}

}  // namespace
}  // namespace tessaro
