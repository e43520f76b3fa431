// How closely the painted pictures of the shared photos render them, on the delivered paint
// selection, in both matching modes, with and without small areas merged, next to two floors: the
// pixel floor (every pixel painted with its nearest selected paint by CIEDE2000) and the stipple
// floor (every stipple's block mean matched by CIEDE2000 to its nearest selected paint and painted
// flat, as many paints as that takes). Prints the table once, then times the measure itself on one
// painted picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "imaging/photo_decoder.h"
#include "imaging/photo_import.h"
#include "painting/area_merge.h"
#include "painting/fidelity.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "stipple/color_difference.h"
#include "stipple/color_match.h"
#include "stipple/conversion.h"

namespace tessaro {
namespace {

const std::filesystem::path kPhotos = std::filesystem::path(TESSARO_SHARED_DIR) / "photos";
const std::filesystem::path kData = std::filesystem::path(TESSARO_SOURCE_DIR) / "data";
constexpr ScreenSize kScreen{1920, 1080};

struct Setting {
  Difficulty level;
  const char* name;
  int finalPaints;
};
constexpr Setting kSettings[] = {{Difficulty::Hard, "Hard", 50}, {Difficulty::Easy, "Easy", 16}};

// The photo loaded for the level with the delivered paint selection as the palette.
std::unique_ptr<ProgramData> LoadedPhoto(const std::filesystem::path& path,
                                         const Setting& setting) {
  auto data = std::make_unique<ProgramData>();
  if (!LoadMasterColors(kData / "tessaropaint.csv", *data).ok()) return nullptr;
  BuildPaintSets(*data);
  if (!LoadPaintList(kData / "paintlist.txt", *data).ok()) return nullptr;
  data->checkedDifficulty = setting.level;
  data->StippleSize = StippleSizeOf(setting.level);
  data->HalfStippleSize = data->StippleSize / 2;
  data->MaxFinalColors = setting.finalPaints;
  data->checkedFinalPaints = setting.finalPaints;
  Photo photo;
  SilentProgress silent;
  if (!DecodePhoto(path, photo).ok() || !LoadNewPicture(*data, photo, kScreen, silent).ok()) {
    return nullptr;
  }
  return data;
}

// Nearest paint by CIEDE2000, by scanning every paint: the floors are references, not the
// program's matching.
class DeltaENearest {
 public:
  explicit DeltaENearest(const Palette& palette) {
    for (int i = 1; i <= palette.count(); ++i) {
      colors_.push_back(RGB(palette[i].Red, palette[i].Green, palette[i].Blue));
      lab_.push_back(SrgbToLab(colors_.back()));
    }
  }
  ColorValue nearest(ColorValue color) const {
    const LabColor target = SrgbToLab(color);
    std::size_t best = 0;
    double bestDifference = DeltaE2000(target, lab_[0]);
    for (std::size_t i = 1; i < lab_.size(); ++i) {
      const double difference = DeltaE2000(target, lab_[i]);
      if (difference < bestDifference) {
        bestDifference = difference;
        best = i;
      }
    }
    return colors_[best];
  }

 private:
  std::vector<ColorValue> colors_;
  std::vector<LabColor> lab_;
};

// Runs paint(row) for every row of the rectangle on a few threads.
template <typename Work>
void ForEachRow(int height, Work work) {
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int y = t; y < height; y += threads) work(y);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

double PixelFloor(const ProgramData& data, const DeltaENearest& nearest) {
  Canvas floor = data.CaptureFrame;
  ForEachRow(data.WorkHeight, [&](int y) {
    std::unordered_map<ColorValue, ColorValue> known;
    for (int x = 0; x < data.WorkWidth; ++x) {
      const ColorValue color = data.CaptureFrame.pixel(x, y);
      auto [it, added] = known.try_emplace(color, 0);
      if (added) it->second = nearest.nearest(color);
      floor.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(floor.width()) +
                   static_cast<std::size_t>(x)] = it->second;
    }
  });
  return SummarizeColorDifference(data.CaptureFrame, floor, data.WorkWidth, data.WorkHeight).mean;
}

// Stipple blocks start at pixel 1 + (n - 1) * size; pixels beside the grid take the nearest
// block's paint.
double StippleFloor(const ProgramData& data, const DeltaENearest& nearest) {
  const int size = data.StippleSize;
  const int columns = data.WorkWidth / size;
  const int rows = data.WorkHeight / size;
  Grid<ColorValue> painted;
  painted.reallocate(columns, rows);
  ForEachRow(rows, [&](int r) {
    for (int c = 1; c <= columns; ++c) {
      const RgbComponents mean =
          SampleStippleColor(data, SampleMethod::Averaging, 1 + (c - 1) * size, 1 + r * size);
      painted(c, r + 1) = nearest.nearest(RGB(mean.red, mean.green, mean.blue));
    }
  });
  Canvas floor = data.CaptureFrame;
  for (int y = 0; y < data.WorkHeight; ++y) {
    const int row = std::clamp((y - 1) / size + 1, 1, rows);
    for (int x = 0; x < data.WorkWidth; ++x) {
      floor.setPixel(x, y, painted(std::clamp((x - 1) / size + 1, 1, columns), row));
    }
  }
  return SummarizeColorDifference(data.CaptureFrame, floor, data.WorkWidth, data.WorkHeight).mean;
}

// How the loaded photo is painted: the matching mode and the smallest area kept (0: off).
struct Painting {
  MatchMode mode;
  int minimumArea;
};
constexpr Painting kPaintings[] = {{MatchMode::Rgb, 0},
                                   {MatchMode::Perceptual, 0},
                                   {MatchMode::Rgb, 3},
                                   {MatchMode::Perceptual, 3}};

// The photo as loaded, converted, merged and painted as the program does it, and measured.
std::optional<Fidelity> FidelityOf(const ProgramData& loaded, const Painting& painting) {
  ProgramData data = loaded;
  data.matchMode = painting.mode;
  data.minimumArea = painting.minimumArea;
  SilentProgress silent;
  if (!ChangeToStipples(data, silent).ok()) return std::nullopt;
  MergeSmallAreasBeforePainting(data, silent);
  PaintStipplePicture(data, silent);
  return MeasureFidelity(data);
}

double SingleStippleShare(const Fidelity& fidelity) {
  return 100.0 * fidelity.oneStippleAreas / std::max(fidelity.areas, 1);
}

// One row a photo and setting: the mean and 95th percentile of the difference and the share of
// one-stipple areas in each mode, then with areas under 3 stipples merged, then the floors.
void PrintTable() {
  std::vector<std::filesystem::path> photos;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kPhotos, error)) {
    if (entry.path().extension() == ".bmp") photos.push_back(entry.path());
  }
  std::sort(photos.begin(), photos.end());
  std::printf("%-35s %-23s %-23s %-13s %-13s %s\n", "", "rgb", "perceptual", "rgb, min 3",
              "perc., min 3", "floors");
  std::printf("%-12s %-5s %6s %5s %5s %5s %5s %6s %5s %5s %6s %5s %6s %5s %6s %6s %6s\n", "photo",
              "level", "paints", "areas", "mean", "p95", "single", "mean", "p95", "areas", "single",
              "mean", "single", "mean", "single", "pixel", "stipple");
  for (const auto& path : photos) {
    for (const Setting& setting : kSettings) {
      const auto data = LoadedPhoto(path, setting);
      if (!data) continue;
      std::vector<Fidelity> measured;
      for (const Painting& painting : kPaintings) {
        if (const std::optional<Fidelity> fidelity = FidelityOf(*data, painting)) {
          measured.push_back(*fidelity);
        }
      }
      if (measured.size() != std::size(kPaintings)) continue;
      const DeltaENearest nearest(data->PaintColors);
      const Fidelity& rgb = measured[0];
      const Fidelity& perceptual = measured[1];
      std::printf(
          "%-12s %-5s %6d %5d %5.2f %5.2f %5.1f%% %5.2f %5.2f %5d %5.1f%% %5.2f %5.1f%% %5.2f "
          "%5.1f%% %6.2f %6.2f\n",
          path.stem().string().c_str(), setting.name, setting.finalPaints, rgb.areas,
          rgb.difference.mean, rgb.difference.percentile95, SingleStippleShare(rgb),
          perceptual.difference.mean, perceptual.difference.percentile95, perceptual.areas,
          SingleStippleShare(perceptual), measured[2].difference.mean,
          SingleStippleShare(measured[2]), measured[3].difference.mean,
          SingleStippleShare(measured[3]), PixelFloor(*data, nearest),
          StippleFloor(*data, nearest));
    }
  }
  std::fflush(stdout);
}

void MeasureFidelityOfAPaintedPhoto(benchmark::State& state) {
  static const std::unique_ptr<ProgramData> painted = [] {
    auto data = LoadedPhoto(kPhotos / "kodim03.bmp", kSettings[0]);
    SilentProgress silent;
    if (!data || !ChangeToStipples(*data, silent).ok()) return std::unique_ptr<ProgramData>();
    PaintStipplePicture(*data, silent);
    return data;
  }();
  if (!painted) {
    state.SkipWithError("the shared photo kodim03.bmp is not available");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(MeasureFidelity(*painted));
  state.counters["pixels"] = painted->WorkWidth * painted->WorkHeight;
}
BENCHMARK(MeasureFidelityOfAPaintedPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tessaro::PrintTable();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
