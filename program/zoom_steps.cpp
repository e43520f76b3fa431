#include "program/zoom_steps.h"

#include <algorithm>
#include <array>

namespace tessaro {

namespace {

constexpr std::array<double, 13> kSteps = {0.125, 1.0 / 6, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1.0,
                                           1.5,   2.0,     3.0,  4.0,     6.0, 8.0};
// Zooms this close to a step count as the step, so that a fitted zoom just beside one does not
// make a step of almost nothing.
constexpr double kSameStep = 1e-3;

}  // namespace

double ZoomInStep(double zoom) {
  const auto above = std::find_if(kSteps.begin(), kSteps.end(),
                                  [zoom](double step) { return step > zoom * (1 + kSameStep); });
  return above == kSteps.end() ? std::max(zoom, kSteps.back()) : *above;
}

double ZoomOutStep(double zoom) {
  const auto below = std::find_if(kSteps.rbegin(), kSteps.rend(),
                                  [zoom](double step) { return step < zoom * (1 - kSameStep); });
  return below == kSteps.rend() ? std::min(zoom, kSteps.front()) : *below;
}

double FitZoom(int width, int height, int roomWidth, int roomHeight) {
  if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return 1.0;
  const double fit =
      std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
  return std::clamp(fit, kMinimumZoom, kMaximumZoom);
}

}  // namespace tessaro
