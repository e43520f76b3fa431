#include "painting/fidelity.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "stipple/color_difference.h"
#include "stipple/worker_threads.h"

namespace tessaro {
namespace {

std::span<const ColorValue> RowOf(const Canvas& canvas, int y, int width) {
  return {canvas.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width()),
          static_cast<std::size_t>(width)};
}

// The difference at every pixel of the rows first to last - 1 of the rectangle. A painted picture
// has few colours, so colour pairs repeat: each pair's difference is computed once, and the
// colours of a row's new pairs are converted in one batch.
void DifferencesOfRows(const Canvas& photo, const Canvas& picture, int width, std::size_t first,
                       std::size_t last, std::vector<double>& differences) {
  std::unordered_map<std::uint64_t, double> known;
  std::vector<std::size_t> fresh;  // the row's pixels of pairs not met before
  std::vector<ColorValue> photoColors;
  std::vector<ColorValue> pictureColors;
  std::vector<LabColor> photoLab;
  std::vector<LabColor> pictureLab;
  const auto pairOf = [](ColorValue one, ColorValue two) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(one)) << 32 |
           static_cast<std::uint32_t>(two);
  };
  for (std::size_t y = first; y < last; ++y) {
    const std::span<const ColorValue> photoRow = RowOf(photo, static_cast<int>(y), width);
    const std::span<const ColorValue> pictureRow = RowOf(picture, static_cast<int>(y), width);
    double* row = differences.data() + y * static_cast<std::size_t>(width);
    fresh.clear();
    photoColors.clear();
    pictureColors.clear();
    for (std::size_t x = 0; x < photoRow.size(); ++x) {
      const auto met = known.find(pairOf(photoRow[x], pictureRow[x]));
      if (met != known.end()) {
        row[x] = met->second;
        continue;
      }
      fresh.push_back(x);
      photoColors.push_back(photoRow[x]);
      pictureColors.push_back(pictureRow[x]);
    }
    photoLab.resize(fresh.size());
    pictureLab.resize(fresh.size());
    SrgbToLab(photoColors, photoLab);
    SrgbToLab(pictureColors, pictureLab);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      row[fresh[i]] = DeltaE2000(photoLab[i], pictureLab[i]);
      known.emplace(pairOf(photoColors[i], pictureColors[i]), row[fresh[i]]);
    }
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
  constexpr std::size_t kRowsPerThread = 16;
  ForEachShare(static_cast<std::size_t>(height), kRowsPerThread,
               [&](std::size_t first, std::size_t last) {
                 DifferencesOfRows(photo, picture, width, first, last, differences);
               });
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
