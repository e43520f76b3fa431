/*
 * Measures how far the painted picture departs from its photo by converting both to Lab row by row
 * and taking one CIEDE2000 value per pixel. Rows are dealt out to threads that write to separate
 * rows of one shared vector, so no lock is needed. Once all of them have joined, the vector is
 * reduced to a mean and a percentile. The paint run's area counts are added from CellList.
 */
#include "painting/fidelity.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include "program/processor_share.h"
#include "stipple/color_difference.h"

namespace tessaro {
namespace {

// The row offset uses the canvas's full width, since the measured width may be smaller.
std::span<const ColorValue> RowOf(const Canvas& canvas, int y, int width) {
  return {canvas.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width()),
          static_cast<std::size_t>(width)};
}

// The difference at every pixel of rows first, first + step, ... of the rectangle.
void DifferencesOfRows(const Canvas& photo, const Canvas& picture, int width, int height, int first,
                       int step, std::vector<double>& differences) {
  std::vector<LabColor> photoLab(static_cast<std::size_t>(width));
  std::vector<LabColor> pictureLab(static_cast<std::size_t>(width));
  for (int y = first; y < height; y += step) {
    SrgbToLab(RowOf(photo, y, width), photoLab);
    SrgbToLab(RowOf(picture, y, width), pictureLab);
    double* row =
        differences.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (std::size_t x = 0; x < photoLab.size(); ++x)
      row[x] = DeltaE2000(photoLab[x], pictureLab[x]);
  }
}

}  // namespace

ColorDifferenceSummary SummarizeColorDifference(const Canvas& photo, const Canvas& picture,
                                                int width, int height) {
  assert(width <= photo.width() && height <= photo.height());
  assert(width <= picture.width() && height <= picture.height());
  if (width <= 0 || height <= 0) return {};
  // Each pixel's difference stands alone, so rows are shared out among a few threads; the sums
  // below run in pixel order, so the result does not depend on the thread count.
  std::vector<double> differences(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height));
  // The early return above guarantees height >= 1, so the upper bound never falls below the lower
  // one, as clamp requires.
  const int threads = std::clamp(ProcessorsPerPhoto(), 1, std::min(8, height));
  std::vector<std::thread> workers;
  // The calling thread takes stripe 0 itself. With 3 threads, worker 1 handles rows 1, 4, 7 and so
  // on.
  for (int t = 1; t < threads; ++t) {
    workers.emplace_back(DifferencesOfRows, std::cref(photo), std::cref(picture), width, height, t,
                         threads, std::ref(differences));
  }
  DifferencesOfRows(photo, picture, width, height, 0, threads, differences);
  for (std::thread& worker : workers) worker.join();
  ColorDifferenceSummary summary;
  // The mean has to come first: nth_element below reorders the vector, and a floating-point sum
  // depends on its order.
  summary.mean = std::accumulate(differences.begin(), differences.end(), 0.0) /
                 static_cast<double>(differences.size());
  // Ranks count from 1: 30 pixels give ceil(28.5) = 29, hence index 28. At least one pixel exists,
  // so rank - 1 cannot wrap.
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
