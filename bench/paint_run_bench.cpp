// The paint run on a real photo converted at Easy (120 x 80 stipples) and Hard (240 x 160), and
// the area flood against the literal work list it replaces, on that photo and on a Hard grid of
// one paint, where the literal list's scans and shifts grow with the flood's front.

#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <string>

#include "imaging/photo_import.h"
#include "painting/cell_marking.h"
#include "painting/paint_run.h"
#include "painting/reference_paint_run.h"
#include "painting/stipple_picture_fixture.h"
#include "paints/catalogue.h"
#include "program/qt_canvas.h"
#include "stipple/conversion.h"

namespace tessaro {
namespace {

const std::filesystem::path kPhoto =
    std::filesystem::path(TESSARO_SHARED_DIR) / "photos/kodim01.bmp";

// The photo converted to a stipple picture against the whole catalogue with 50 final paints,
// as "Change To Stipples" leaves it; null when the photo or the catalogue cannot be read.
const ProgramData* ConvertedPhoto(int stippleSize) {
  static std::map<int, std::unique_ptr<ProgramData>> converted;
  auto& data = converted[stippleSize];
  if (data) return data.get();
  auto fresh = std::make_unique<ProgramData>();
  SilentProgress silent;
  const QImage image(QString::fromStdString(kPhoto.string()));
  if (image.isNull()) return nullptr;
  const std::filesystem::path catalogue =
      std::filesystem::path(TESSARO_SOURCE_DIR) / "data/tessaropaint.csv";
  if (!LoadMasterColors(catalogue, *fresh).ok()) return nullptr;
  BuildPaintSets(*fresh);
  for (PaintSet& set : fresh->PaintSets) set.Selected = true;
  LoadColors(*fresh);
  fresh->StippleSize = stippleSize;
  fresh->HalfStippleSize = stippleSize / 2;
  fresh->MaxFinalColors = 50;
  const Photo photo{kPhoto, CanvasFromImage(image), image.width(), image.height()};
  if (!LoadNewPicture(*fresh, photo, ScreenSize{1920, 1080}, silent).ok()) return nullptr;
  if (!ChangeToStipples(*fresh, silent).ok()) return nullptr;
  data = std::move(fresh);
  return data.get();
}

// A Hard grid of 240 x 160 stipples that all have one paint.
const ProgramData* OnePaintGrid() {
  static const auto grid = [] {
    auto data = std::make_unique<ProgramData>();
    testing::SetUpStipplePicture(*data, 4, testing::PaintRows(160, std::vector<int>(240, 1)),
                                 testing::TestPalette(1));
    return data;
  }();
  return grid.get();
}

enum Picture { kPhotoPicture, kOnePaintPicture };

// Runs work on a fresh copy of the stipple picture each iteration; only work is timed. The
// first argument is the stipple size, the second the picture.
template <class Work>
void OnStipplePicture(benchmark::State& state, Work work) {
  const ProgramData* converted = state.range(1) == kOnePaintPicture
                                     ? OnePaintGrid()
                                     : ConvertedPhoto(static_cast<int>(state.range(0)));
  if (converted == nullptr) {
    state.SkipWithError(("cannot read " + kPhoto.string() + " or the catalogue").c_str());
    return;
  }
  std::int32_t areas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ProgramData data = *converted;
    state.ResumeTiming();
    work(data);
    areas = data.CellTotal;
  }
  if (areas > 0) state.counters["areas"] = areas;
  state.counters["stipples"] = converted->GridColumns * converted->GridRows;
  state.counters["paints"] = converted->PaintColors.count();
}

void PaintRun(benchmark::State& state) {
  OnStipplePicture(state, [](ProgramData& data) {
    SilentProgress silent;
    PaintStipplePicture(data, silent);
  });
}
BENCHMARK(PaintRun)
    ->Args({8, kPhotoPicture})
    ->Args({4, kPhotoPicture})
    ->ArgNames({"stipple_size", "one_paint"})
    ->Unit(benchmark::kMillisecond);

void FloodWithQueue(benchmark::State& state) {
  OnStipplePicture(state, [](ProgramData& data) {
    SilentProgress silent;
    CellMarking marking(data);
    for (int paint = 1; paint <= data.PaintColors.count(); ++paint) {
      MarkCells(data, marking, paint, silent);
    }
  });
}
BENCHMARK(FloodWithQueue)
    ->Args({4, kPhotoPicture})
    ->Args({4, kOnePaintPicture})
    ->ArgNames({"stipple_size", "one_paint"})
    ->Unit(benchmark::kMillisecond);

void FloodWithPackedList(benchmark::State& state) {
  OnStipplePicture(state, [](ProgramData& data) {
    reference::Marking marking;
    reference::FindAreas(data, marking);
  });
}
BENCHMARK(FloodWithPackedList)
    ->Args({4, kPhotoPicture})
    ->Args({4, kOnePaintPicture})
    ->ArgNames({"stipple_size", "one_paint"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
