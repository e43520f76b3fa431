#pragma once

namespace tessaro {

// The scales at which the picture view shows a canvas, as a factor of the canvas's own size.
inline constexpr double kMinimumZoom = 0.125;
inline constexpr double kMaximumZoom = 8.0;

// The next step of the zoom ladder above or below zoom (1/8 … 2/3, 1, 1.5, 2, 3, 4, 6, 8); a zoom
// between two steps goes to the nearer step in that direction. At either end of the ladder the
// zoom stays.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);

// The largest zoom at which a picture of width x height fits into room, within the ladder's
// range; 1 for an empty picture or room.
double FitZoom(int width, int height, int roomWidth, int roomHeight);

}  // namespace tessaro
