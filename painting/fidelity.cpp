#include "painting/fidelity.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <vector>

#include "stipple/color_difference.h"

namespace tessaro {
namespace {

// The CIELAB colours of the rectangle's pixels, row by row.
std::vector<LabColor> LabOfRectangle(const Canvas& canvas, int width, int height) {
  std::vector<LabColor> lab(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    SrgbToLab(
        std::span<const ColorValue>(
            canvas.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width()),
            static_cast<std::size_t>(width)),
        std::span<LabColor>(lab.data() + row, static_cast<std::size_t>(width)));
  }
  return lab;
}

}  // namespace

ColorDifferenceSummary SummarizeColorDifference(const Canvas& photo, const Canvas& picture,
                                                int width, int height) {
  assert(width <= photo.width() && height <= photo.height());
  assert(width <= picture.width() && height <= picture.height());
  if (width <= 0 || height <= 0) return {};
  const std::vector<LabColor> photoLab = LabOfRectangle(photo, width, height);
  const std::vector<LabColor> pictureLab = LabOfRectangle(picture, width, height);
  std::vector<double> differences(photoLab.size());
  for (std::size_t i = 0; i < differences.size(); ++i) {
    differences[i] = DeltaE2000(photoLab[i], pictureLab[i]);
  }
  ColorDifferenceSummary summary;
  summary.mean = std::accumulate(differences.begin(), differences.end(), 0.0) /
                 static_cast<double>(differences.size());
  const auto rank =
      static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(differences.size())));
  const auto at = differences.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(differences.begin(), at, differences.end());
  summary.percentile95 = *at;
  return summary;
}

Fidelity MeasureFidelity(const ProgramData& data) {
  Fidelity fidelity;
  fidelity.difference =
      SummarizeColorDifference(data.CaptureFrame, data.WorkFrame, data.WorkWidth, data.WorkHeight);
  fidelity.areas = data.CellTotal;
  for (std::int32_t cell = 1; cell <= data.CellTotal; ++cell) {
    if (data.CellList[static_cast<std::size_t>(cell)].Count == 1) ++fidelity.oneStippleAreas;
  }
  return fidelity;
}

}  // namespace tessaro
