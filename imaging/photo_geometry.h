#pragma once

#include <cstdint>

namespace tessaro {

// Window geometry is laid out in window units of 1/15 pixel at standard display density.
inline constexpr int kTwipsPerPixel = 15;

// The largest resampled photo: 960 pixels (14400 units) on the long side, 768 (11520 units) on
// the short side. Both are whole multiples of every stipple size.
inline constexpr int kMaxLongSide = 960;
inline constexpr int kMaxShortSide = 768;

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// Where a photo goes on the screen: the size of the resampled photo, of the work canvas that
// shows it and of the main window around it, all in pixels.
struct PhotoGeometry {
  bool landscape = false;  // height <= width; square photos count as landscape
  // The photo's proportion as the window works with it: width and height in window units
  // rounded to whole pixels (a 640 x 480 photo gives 43 x 32, not 4:3).
  int AspectWidth = 0;
  int AspectHeight = 0;
  // The part of the work canvas covered by stipples; whole multiples of the stipple size.
  int WorkWidth = 0;
  int WorkHeight = 0;
  // The work canvas (and the picture holder), at least WorkWidth x WorkHeight; after the fit
  // to a short screen it may be a few pixels larger, showing photo beyond the last stipples.
  int frameWidth = 0;
  int frameHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  bool operator==(const PhotoGeometry&) const = default;
};

// Fits a photo of bmpWidth x bmpHeight pixels to the screen: landscape photos take the screen's
// width (at most 960 pixels) and are shrunk until the window's height fits the screen; portrait
// photos take the screen's height (at most 960 pixels) without a fit to its width. Where the
// short side reaches its cap of 768 pixels, the long side is taken from the proportion again,
// so that nearly square photos are not stretched. Both sides of the stipple area are whole
// multiples of stippleSize and may be 0 for extreme proportions or tiny screens.
PhotoGeometry FitPhotoToScreen(std::int32_t bmpWidth, std::int32_t bmpHeight, ScreenSize screen,
                               int stippleSize);

}  // namespace tessaro
