// The conversion of a 960 x 640 work picture at Hard (240 x 160 = 38 400 stipples) against the
// whole catalogue, the same from 12 paints with their mixes of two against the delivered paints,
// the nearest-paint search it rests on, and the import of a real photo.

#include <benchmark/benchmark.h>

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "imaging/photo_decoder.h"
#include "mixing/paint_suggestion.h"
#include "paints/catalogue.h"
#include "stipple/color_match.h"
#include "stipple/conversion.h"
#include "stipple/paint_reduction.h"
#include "stipple/perceptual_match.h"
#include "stipple/perceptual_reduction.h"
#include "stipple/worker_threads.h"

namespace tessaro {
namespace {

const std::filesystem::path kPhoto =
    std::filesystem::path(TESSARO_SHARED_DIR) / "photos" / "kodim23.bmp";
constexpr ScreenSize kScreen{1920, 1080};

// A 768 x 512 picture of smooth colour fields with some noise, for when the shared photos are
// missing; it resamples to 960 x 640 like the photo.
Photo SyntheticPhoto() {
  Photo photo{"synthetic.bmp", Canvas(768, 512), 768, 512};
  std::mt19937 random(1);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 768; ++x) {
      const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
      photo.pixels.setPixel(x, y,
                            RGB(clamp(x / 3 + noise(random)), clamp(y / 2 + noise(random)),
                                clamp(128 + (x - y) / 5 + noise(random))));
    }
  }
  return photo;
}

// The photo (or the synthetic picture) loaded at Hard with the whole catalogue as the palette.
const ProgramData& LoadedPhoto() {
  static const std::unique_ptr<ProgramData> data = [] {
    auto fresh = std::make_unique<ProgramData>();
    fresh->StippleSize = 4;
    fresh->HalfStippleSize = 2;
    const auto catalogue = std::filesystem::path(TESSARO_SOURCE_DIR) / "data" / "tessaropaint.csv";
    if (!LoadMasterColors(catalogue, *fresh).ok()) std::abort();
    fresh->PaintColors = fresh->MasterColors;
    Photo photo;
    if (!DecodePhoto(kPhoto, photo).ok()) photo = SyntheticPhoto();
    SilentProgress silent;
    if (!LoadNewPicture(*fresh, photo, kScreen, silent).ok()) std::abort();
    return fresh;
  }();
  return *data;
}

// Argument 0: the default RGB matching; 1: the perceptual mode. Real time: the perceptual mode
// shares its searches out to worker threads.
void ApplyStipplesAndReduceColors(benchmark::State& state) {
  const ProgramData& loaded = LoadedPhoto();
  ProgramData data = loaded;
  data.matchMode = state.range(0) == 1 ? MatchMode::Perceptual : MatchMode::Rgb;
  SilentProgress silent;
  for (auto _ : state) {
    state.PauseTiming();
    data.PaintColors = loaded.PaintColors;
    RefreshPhotoImage(data);
    state.ResumeTiming();
    if (!ApplyStipples(data, silent).ok()) state.SkipWithError("conversion refused");
  }
  state.counters["stipples"] = data.GridColumns * data.GridRows;
  state.counters["final_paints"] = data.PaintColors.count();
  state.counters["palette"] = loaded.PaintColors.count();
}
BENCHMARK(ApplyStipplesAndReduceColors)
    ->ArgName("perceptual")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// How a timed conversion matches: the palette, the mode and the paints a mix may hold (0: none).
struct Matching {
  const Palette* palette;
  MatchMode mode;
  int mixPaints;
};

// The milliseconds one conversion of the loaded photo takes.
double ConversionTime(benchmark::State& state, ProgramData& data, const Matching& matching) {
  data.matchMode = matching.mode;
  data.mixPaints = matching.mixPaints;
  data.PaintColors = *matching.palette;
  RefreshPhotoImage(data);
  SilentProgress silent;
  const auto start = std::chrono::steady_clock::now();
  if (!ApplyStipples(data, silent).ok()) state.SkipWithError("conversion refused");
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Two ways of matching one after the other in every iteration, so that the ratio of their times
// is taken from runs a moment apart: on a shared machine the speed drifts by more than the
// difference between them within the seconds that one benchmark after another takes. The
// counters are the medians of the per-iteration times (named first and second) and of the
// per-iteration ratios second / first.
void TimeInPairs(benchmark::State& state, const Matching& first, const Matching& second,
                 const char* firstName, const char* secondName) {
  ProgramData data = LoadedPhoto();
  std::vector<double> firstTimes;
  std::vector<double> secondTimes;
  std::vector<double> ratios;
  for (auto _ : state) {
    firstTimes.push_back(ConversionTime(state, data, first));
    secondTimes.push_back(ConversionTime(state, data, second));
    ratios.push_back(secondTimes.back() / firstTimes.back());
  }
  state.counters[firstName] = Median(firstTimes);
  state.counters[secondName] = Median(secondTimes);
  state.counters["ratio"] = Median(ratios);
}

void PerceptualOverDescribed(benchmark::State& state) {
  const Palette& catalogue = LoadedPhoto().PaintColors;
  TimeInPairs(state, {&catalogue, MatchMode::Rgb, 0}, {&catalogue, MatchMode::Perceptual, 0},
              "described_ms", "perceptual_ms");
}
BENCHMARK(PerceptualOverDescribed)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The delivered paint selection, and the 12 paints of it that suggesting paints for the photo
// with mixes of two picks; the conversion mixing from those against the perceptual one on the
// selection, in pairs.
void MixingOverPerceptual(benchmark::State& state) {
  static const std::pair<Palette, Palette> palettes = [] {
    ProgramData data;
    const auto folder = std::filesystem::path(TESSARO_SOURCE_DIR) / "data";
    if (!LoadMasterColors(folder / "tessaropaint.csv", data).ok()) std::abort();
    BuildPaintSets(data);
    if (!LoadPaintList(folder / "paintlist.txt", data).ok()) std::abort();
    const std::vector<ColorValue> colours =
        SampleEveryStipple(LoadedPhoto(), SampleMethod::Averaging, WorkerPool::ofThisThread());
    const PaintSuggestion suggestion =
        SuggestPaints(data.PaintColors, std::span(&colours, 1), 12, 2, WorkerPool::ofThisThread());
    Palette owned;
    for (const SuggestedPaint& suggested : suggestion.paints) owned.append(suggested.paint);
    return std::pair(data.PaintColors, owned);
  }();
  TimeInPairs(state, {&palettes.first, MatchMode::Perceptual, 0},
              {&palettes.second, MatchMode::Perceptual, 2}, "perceptual_ms", "mixing_ms");
  state.counters["delivered"] = palettes.first.count();
}
BENCHMARK(MixingOverPerceptual)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The loaded photo changed to stipples in the mode, every paint it matched kept for a reduction.
ProgramData ConvertedKeepingAllPaints(MatchMode mode) {
  ProgramData converted = LoadedPhoto();
  converted.KeepAllPaints = true;
  converted.matchMode = mode;
  SilentProgress silent;
  if (!ApplyStipples(converted, silent).ok()) std::abort();
  return converted;
}

void ReduceColorsAfterConversion(benchmark::State& state) {
  const ProgramData converted = ConvertedKeepingAllPaints(MatchMode::Rgb);
  SilentProgress silent;
  ProgramData data = converted;
  for (auto _ : state) {
    state.PauseTiming();
    data.PaintColors = converted.PaintColors;
    data.StippleGrid = converted.StippleGrid;
    state.ResumeTiming();
    ReduceColors(data, 50, silent);
  }
  state.counters["paints_used"] = converted.PaintColors.count();
}
BENCHMARK(ReduceColorsAfterConversion)->Unit(benchmark::kMillisecond);

// The perceptual mode's reduction from the paints the conversion used, with the grouping of the
// stipple colours and their Lab values, which it takes from the conversion.
void ReduceColorsByErrorAfterConversion(benchmark::State& state) {
  const ProgramData converted = ConvertedKeepingAllPaints(MatchMode::Perceptual);
  SilentProgress silent;
  std::vector<ColorValue> colours;
  for (int y = 1; y + converted.StippleSize - 1 <= converted.WorkHeight;
       y += converted.StippleSize) {
    for (int x = 1; x + converted.StippleSize - 1 <= converted.WorkWidth;
         x += converted.StippleSize) {
      const RgbComponents c = SampleStippleColor(LoadedPhoto(), SampleMethod::Averaging, x, y);
      colours.push_back(RGB(c.red, c.green, c.blue));
    }
  }
  ProgramData data = converted;
  WorkerPool pool;
  for (auto _ : state) {
    state.PauseTiming();
    data.PaintColors = converted.PaintColors;
    data.StippleGrid = converted.StippleGrid;
    state.ResumeTiming();
    ReduceColorsByError(data, PerceptualColorsOf(colours, pool), 50, silent, pool);
  }
  state.counters["paints_used"] = converted.PaintColors.count();
}
BENCHMARK(ReduceColorsByErrorAfterConversion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stipple colours of the picture, matched one by one against the catalogue.
std::vector<RgbComponents> StippleColours() {
  const ProgramData& data = LoadedPhoto();
  std::vector<RgbComponents> colours;
  for (int y = 1; y <= data.WorkHeight; y += data.StippleSize) {
    for (int x = 1; x <= data.WorkWidth; x += data.StippleSize) {
      colours.push_back(SampleStippleColor(data, SampleMethod::Averaging, x, y));
    }
  }
  return colours;
}

void NearestPaintLinear(benchmark::State& state) {
  const std::vector<RgbComponents> colours = StippleColours();
  const Palette& palette = LoadedPhoto().PaintColors;
  for (auto _ : state) {
    for (RgbComponents colour : colours) {
      int index = 0;
      ColorMatch(palette, colour, index);
      benchmark::DoNotOptimize(index);
    }
  }
}
BENCHMARK(NearestPaintLinear)->Unit(benchmark::kMillisecond);

void NearestPaintMatcher(benchmark::State& state) {
  const std::vector<RgbComponents> colours = StippleColours();
  const PaintMatcher matcher(LoadedPhoto().PaintColors);
  for (auto _ : state) {
    for (RgbComponents colour : colours) benchmark::DoNotOptimize(matcher.nearest(colour));
  }
}
BENCHMARK(NearestPaintMatcher)->Unit(benchmark::kMillisecond);

// The perceptual search of every stipple colour against the catalogue, each distinct colour
// converted to Lab and searched once.
void NearestPaintPerceptual(benchmark::State& state) {
  std::vector<ColorValue> colours;
  for (RgbComponents c : StippleColours()) colours.push_back(RGB(c.red, c.green, c.blue));
  const PerceptualMatcher matcher(LoadedPhoto().PaintColors);
  std::vector<int> paints(colours.size());
  WorkerPool pool;
  for (auto _ : state) {
    matcher.nearestOfEach(PerceptualColorsOf(colours, pool), paints, pool);
    benchmark::DoNotOptimize(paints.data());
  }
}
BENCHMARK(NearestPaintPerceptual)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Lab colours of every stipple colour, converted by Little CMS in one batch.
void StippleColoursToLab(benchmark::State& state) {
  std::vector<ColorValue> colours;
  for (RgbComponents c : StippleColours()) colours.push_back(RGB(c.red, c.green, c.blue));
  std::vector<LabColor> labs(colours.size());
  for (auto _ : state) {
    SrgbToLab(colours, labs);
    benchmark::DoNotOptimize(labs.data());
  }
}
BENCHMARK(StippleColoursToLab)->Unit(benchmark::kMillisecond);

// Decoding a photo and resampling it onto the work canvas at Hard.
void ImportPhotoAtHard(benchmark::State& state, const std::filesystem::path& photo) {
  if (!std::filesystem::exists(photo)) {
    state.SkipWithError("the shared photos are not available");
    return;
  }
  ProgramData data;
  data.StippleSize = 4;
  data.HalfStippleSize = 2;
  SilentProgress silent;
  for (auto _ : state) {
    if (!ImportPhoto(data, photo, kScreen, silent).ok()) state.SkipWithError("import failed");
  }
  state.counters["work_width"] = data.WorkWidth;
  state.counters["work_height"] = data.WorkHeight;
}

// The real photo.
void ImportPhotoFile(benchmark::State& state) { ImportPhotoAtHard(state, kPhoto); }
BENCHMARK(ImportPhotoFile)->Unit(benchmark::kMillisecond);

// The import of the photo as a PNG against its bare decode by Qt, to show what the import adds.
const std::filesystem::path kPngPhoto =
    std::filesystem::path(TESSARO_SHARED_DIR) / "photos" / "png" / "kodim23.png";

void DecodePngBare(benchmark::State& state) {
  if (!std::filesystem::exists(kPngPhoto)) {
    state.SkipWithError("the shared photos are not available");
    return;
  }
  for (auto _ : state) {
    QImageReader reader(QString::fromStdString(kPngPhoto.string()));
    benchmark::DoNotOptimize(reader.read());
  }
}
BENCHMARK(DecodePngBare)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImportPngPhotoFile(benchmark::State& state) { ImportPhotoAtHard(state, kPngPhoto); }
BENCHMARK(ImportPngPhotoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
