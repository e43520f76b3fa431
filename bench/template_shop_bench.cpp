// The Template Shop's catalogue palette: the delivered catalogue drawn as swatches with the paints
// of an open template marked, as after every click in its template list and every edit.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "paints/catalogue.h"
#include "paints/template_editing.h"

namespace tessaro {
namespace {

const ProgramData& Catalogue() {
  static const ProgramData data = [] {
    ProgramData loaded;
    const auto path = std::filesystem::path(TESSARO_SOURCE_DIR) / "data" / "tessaropaint.csv";
    if (!LoadMasterColors(path, loaded).ok()) std::abort();
    return loaded;
  }();
  return data;
}

// A template of every fifth catalogue paint, up to the count asked for.
Palette EveryFifthPaint(const Palette& master, int count) {
  Palette paints;
  for (int i = 1; i <= master.count() && paints.count() < count; i += 5) paints.append(master[i]);
  return paints;
}

void BM_CataloguePaletteWithTemplate(benchmark::State& state) {
  const Palette& master = Catalogue().MasterColors;
  const Palette kit = EveryFifthPaint(master, static_cast<int>(state.range(0)));
  Canvas canvas(kCataloguePaletteWidth, kCataloguePaletteHeight);
  for (auto _ : state) {
    SwatchHits hits = UpdateMasterColors(canvas, master, &kit);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetLabel(std::to_string(master.count()) + " paints, template of " +
                 std::to_string(kit.count()));
}
BENCHMARK(BM_CataloguePaletteWithTemplate)
    ->Arg(0)
    ->Arg(50)
    ->Arg(280)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
