// The merge of small areas on a real photo converted at Hard (240 x 160 stipples) against the
// whole catalogue with 50 final paints, for each offered minimum size; the grid is copied fresh
// for every iteration and only the merge is timed.

#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "imaging/photo_import.h"
#include "painting/area_merge.h"
#include "paints/catalogue.h"
#include "program/qt_canvas.h"
#include "stipple/conversion.h"

namespace tessaro {
namespace {

const std::filesystem::path kPhoto =
    std::filesystem::path(TESSARO_SHARED_DIR) / "photos/kodim01.bmp";

// The photo as "Change To Stipples" leaves it at Hard; null when it cannot be read.
const ProgramData* ConvertedAtHard() {
  static const std::unique_ptr<ProgramData> converted = []() -> std::unique_ptr<ProgramData> {
    auto data = std::make_unique<ProgramData>();
    SilentProgress silent;
    const QImage image(QString::fromStdString(kPhoto.string()));
    const std::filesystem::path catalogue =
        std::filesystem::path(TESSARO_SOURCE_DIR) / "data/tessaropaint.csv";
    if (image.isNull() || !LoadMasterColors(catalogue, *data).ok()) return nullptr;
    BuildPaintSets(*data);
    for (PaintSet& set : data->PaintSets) set.Selected = true;
    LoadColors(*data);
    data->StippleSize = 4;
    data->HalfStippleSize = 2;
    data->MaxFinalColors = 50;
    const Photo photo{kPhoto, CanvasFromImage(image), image.width(), image.height()};
    if (!LoadNewPicture(*data, photo, ScreenSize{1920, 1080}, silent).ok()) return nullptr;
    if (!ChangeToStipples(*data, silent).ok()) return nullptr;
    return data;
  }();
  return converted.get();
}

void MergeSmallAreasAtHard(benchmark::State& state) {
  const ProgramData* converted = ConvertedAtHard();
  if (converted == nullptr) {
    state.SkipWithError(("cannot read " + kPhoto.string() + " or the catalogue").c_str());
    return;
  }
  std::int32_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Grid<StippleCell> grid = converted->StippleGrid;
    state.ResumeTiming();
    changed = MergeSmallAreas(grid, converted->GridColumns, converted->GridRows,
                              converted->PaintColors, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(grid);
  }
  state.counters["stipples_repainted"] = static_cast<double>(changed);
  state.SetItemsProcessed(state.iterations() * converted->GridColumns * converted->GridRows);
}
BENCHMARK(MergeSmallAreasAtHard)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
