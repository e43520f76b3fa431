#include "imaging/photo_geometry.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

namespace {

// Rounds to the nearest integer, halves to even (the default floating-point rounding mode).
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The largest whole multiple of the stipple size that is at most size and at most cap.
int WholeStipples(double size, int stippleSize, int cap) {
  if (!(size > 0)) return 0;
  return std::min(stippleSize * static_cast<int>(std::floor(size / stippleSize)), cap);
}

// Margins of the main window around its work canvas, in pixels.
constexpr int kLandscapeExtraWidth = 15;
constexpr int kLandscapeExtraHeight = 5;
// Room the window needs below the canvas on the screen (1950 units).
constexpr int kLandscapeScreenMargin = 1950 / kTwipsPerPixel;
constexpr int kPortraitExtraHeight = 50;
constexpr double kPortraitExtraWidth = 200.0 / kTwipsPerPixel;

}  // namespace

PhotoGeometry FitPhotoToScreen(std::int32_t bmpWidth, std::int32_t bmpHeight, ScreenSize screen,
                               int stippleSize) {
  PhotoGeometry g;
  g.AspectWidth = RoundHalfEven(static_cast<double>(bmpWidth) / kTwipsPerPixel);
  g.AspectHeight = RoundHalfEven(static_cast<double>(bmpHeight) / kTwipsPerPixel);
  // Photos narrower than half a window unit per side would divide by zero.
  const float aspectWidth = static_cast<float>(std::max(g.AspectWidth, 1));
  const float aspectHeight = static_cast<float>(std::max(g.AspectHeight, 1));
  g.landscape = bmpHeight <= bmpWidth;

  if (g.landscape) {
    const int frameWidth = std::max(screen.width - 2, 0);
    g.WorkWidth = WholeStipples(frameWidth, stippleSize, kMaxLongSide);
    const float height = static_cast<float>(g.WorkWidth) * (aspectHeight / aspectWidth);
    g.WorkHeight = WholeStipples(height, stippleSize, kMaxShortSide);
    // Where the cap on the short side bites, the long side follows the photo's proportion.
    if (height > kMaxShortSide) {
      const float width = static_cast<float>(g.WorkHeight) * (aspectWidth / aspectHeight);
      g.WorkWidth = WholeStipples(width, stippleSize, kMaxLongSide);
    }
    g.frameWidth = g.WorkWidth;
    g.frameHeight = g.WorkHeight;

    // The window must fit the screen's height with its margin: shrink the canvas's height to
    // the room there is and take the width from the photo's proportion again.
    const int roomHeight = screen.height - kLandscapeScreenMargin - kLandscapeExtraHeight;
    if (g.frameHeight > roomHeight) {
      g.frameHeight = std::max(roomHeight, 0);
      g.WorkHeight = WholeStipples(g.frameHeight, stippleSize, kMaxShortSide);
      const float width = static_cast<float>(g.frameHeight) * (aspectWidth / aspectHeight);
      g.WorkWidth = WholeStipples(width, stippleSize, kMaxLongSide);
      g.frameWidth = RoundHalfEven(width);
    }
    g.windowWidth = g.frameWidth + kLandscapeExtraWidth;
    g.windowHeight = g.frameHeight + kLandscapeExtraHeight;
    return g;
  }

  g.windowHeight = std::max(screen.height - 1, 0);
  g.WorkHeight =
      WholeStipples(std::max(g.windowHeight - kPortraitExtraHeight, 0), stippleSize, kMaxLongSide);
  const float width = static_cast<float>(g.WorkHeight) * (aspectWidth / aspectHeight);
  g.WorkWidth = WholeStipples(width, stippleSize, kMaxShortSide);
  if (width > kMaxShortSide) {
    const float height = static_cast<float>(g.WorkWidth) * (aspectHeight / aspectWidth);
    g.WorkHeight = WholeStipples(height, stippleSize, kMaxLongSide);
  }
  g.frameWidth = g.WorkWidth;
  g.frameHeight = g.WorkHeight;
  g.windowWidth = RoundHalfEven(g.frameWidth + kPortraitExtraWidth);
  return g;
}

}  // namespace tessaro
