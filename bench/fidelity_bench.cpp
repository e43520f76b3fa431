// How closely the painted pictures of the shared photos render them, on the delivered paint
// selection, in both matching modes, with and without small areas merged, next to two floors: the
// pixel floor (every pixel painted with its nearest selected paint by CIEDE2000) and the stipple
// floor (every stipple's block mean matched by CIEDE2000 to its nearest selected paint and painted
// flat, as many paints as that takes). A second table sets the perceptual mode at Hard/50 on all
// delivered paints beside conversions with mixes of two from 12 and 24 paints that SuggestPaints
// picks of the delivered paints for all the photos together, and for each photo alone. Prints the
// tables once, then times the measure itself on one painted picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "imaging/photo_decoder.h"
#include "imaging/photo_import.h"
#include "mixing/paint_suggestion.h"
#include "painting/area_merge.h"
#include "painting/fidelity.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "paints/palette_source.h"
#include "stipple/color_difference.h"
#include "stipple/color_match.h"
#include "stipple/conversion.h"
#include "stipple/worker_threads.h"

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

// The mean difference of the loaded photo painted from owned paints with mixes of two, as a
// conversion with those paints as its template and --mix 2 makes it.
std::optional<double> MixedFidelityOf(const ProgramData& loaded, const Palette& owned) {
  ProgramData data = loaded;
  data.PaintColors = owned;
  data.MaxFinalColors = SetMaxFinalColors(owned.count(), data.checkedFinalPaints);
  data.mixPaints = 2;
  const std::optional<Fidelity> fidelity = FidelityOf(data, {MatchMode::Perceptual, 0});
  if (!fidelity) return std::nullopt;
  return fidelity->difference.mean;
}

Palette SuggestedPalette(const Palette& offered, std::span<const std::vector<ColorValue>> photos,
                         int count) {
  const PaintSuggestion suggestion =
      SuggestPaints(offered, photos, count, 2, WorkerPool::ofThisThread());
  Palette paints;
  for (const SuggestedPaint& suggested : suggestion.paints) paints.append(suggested.paint);
  return paints;
}

double SingleStippleShare(const Fidelity& fidelity) {
  return 100.0 * fidelity.oneStippleAreas / std::max(fidelity.areas, 1);
}

// One row a photo and setting: the mean and 95th percentile of the difference and the share of
// one-stipple areas in each mode, then with areas under 3 stipples merged, then the floors.
void PrintTable(const std::vector<std::filesystem::path>& photos) {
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

// One row a photo at Hard/50: the mean difference in the perceptual mode on all delivered paints,
// then with mixes of two from the 12 and the 24 paints suggested for all the photos, then from
// those suggested for the photo alone; last the means over the photos.
void PrintMixingTable(const std::vector<std::filesystem::path>& photos) {
  const Setting& hard = kSettings[0];
  std::vector<std::unique_ptr<ProgramData>> loaded;
  std::vector<std::string> names;
  std::vector<std::vector<ColorValue>> stippleColors;
  for (const auto& path : photos) {
    auto data = LoadedPhoto(path, hard);
    if (!data) continue;
    stippleColors.push_back(
        SampleEveryStipple(*data, data->sampleMethod, WorkerPool::ofThisThread()));
    names.push_back(path.stem().string());
    loaded.push_back(std::move(data));
  }
  if (loaded.empty()) return;
  constexpr int kCounts[] = {12, 24};
  const Palette& offered = loaded.front()->PaintColors;
  std::vector<Palette> album;
  for (const int count : kCounts) album.push_back(SuggestedPalette(offered, stippleColors, count));
  std::printf(
      "\nHard/50, mean CIEDE2000: perceptual on all %d delivered paints, mixes of two from "
      "the paints suggested for all the photos and for each photo alone\n",
      offered.count());
  std::printf("%-12s %10s %10s %10s %10s %10s\n", "photo", "perc. 364", "12, all", "24, all",
              "12, alone", "24, alone");
  constexpr std::size_t kColumns = 5;
  std::vector<double> sums(kColumns, 0);
  int rows = 0;
  for (std::size_t p = 0; p < loaded.size(); ++p) {
    const ProgramData& data = *loaded[p];
    const std::optional<Fidelity> perceptual = FidelityOf(data, {MatchMode::Perceptual, 0});
    std::vector<std::optional<double>> means{perceptual ? std::optional(perceptual->difference.mean)
                                                        : std::nullopt};
    for (const Palette& owned : album) means.push_back(MixedFidelityOf(data, owned));
    for (const int count : kCounts) {
      means.push_back(MixedFidelityOf(
          data, SuggestedPalette(offered, std::span(stippleColors).subspan(p, 1), count)));
    }
    if (std::find(means.begin(), means.end(), std::nullopt) != means.end()) continue;
    std::printf("%-12s", names[p].c_str());
    for (std::size_t c = 0; c < kColumns; ++c) {
      std::printf(" %10.2f", *means[c]);
      sums[c] += *means[c];
    }
    std::printf("\n");
    ++rows;
  }
  std::printf("%-12s", "mean");
  for (const double sum : sums) std::printf(" %10.2f", sum / std::max(rows, 1));
  std::printf("\n");
  std::fflush(stdout);
}

void PrintTables() {
  std::vector<std::filesystem::path> photos;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kPhotos, error)) {
    if (entry.path().extension() == ".bmp") photos.push_back(entry.path());
  }
  std::sort(photos.begin(), photos.end());
  PrintTable(photos);
  PrintMixingTable(photos);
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
  tessaro::PrintTables();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
