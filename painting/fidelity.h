#pragma once

#include <cstdint>

#include "program/canvas.h"
#include "program/program_data.h"

namespace tessaro {

// How far a picture lies from the photo it was made from, in CIEDE2000 per pixel.
struct ColorDifferenceSummary {
  double mean = 0;
  // The nearest-rank 95th percentile: the smallest difference that at least 95 % of the pixels
  // do not exceed.
  double percentile95 = 0;
};

// The CIEDE2000 differences between the pixels of photo and picture in the top-left
// width x height rectangle, which both canvases must cover. All zero for an empty rectangle.
ColorDifferenceSummary SummarizeColorDifference(const Canvas& photo, const Canvas& picture,
                                                int width, int height);

// How well a painted picture renders its photo.
struct Fidelity {
  ColorDifferenceSummary difference;
  std::int32_t areas = 0;            // areas of the paint run
  std::int32_t oneStippleAreas = 0;  // of those, the areas of a single stipple
};

// Measures the painted work picture against the photo scaled to the work canvas
// (CaptureFrame) over WorkWidth x WorkHeight, and counts the paint run's areas. Expects a
// finished "Paint It".
Fidelity MeasureFidelity(const ProgramData& data);

}  // namespace tessaro
