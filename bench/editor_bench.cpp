// The touch-up editor on a Hard grid of a 960 x 640 picture (240 x 160 stipples, 50 paints,
// speckled like a converted photo): a full redraw of the view at zoom 1, one "Clean Loners" run
// with its four partial redraws, the partial redraw after a drop, and a full redraw at zoom 10
// with symbols drawn in the editor's font.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>

#include "editor/auto_clean.h"
#include "editor/symbol_glyphs.h"
#include "editor/zoom_view.h"
#include "painting/stipple_picture_fixture.h"

namespace tessaro {
namespace {

ProgramData& HardGrid() {
  static ProgramData data = [] {
    ProgramData fresh;
    std::mt19937 random(5);
    testing::SetUpStipplePicture(fresh, 4, testing::RandomPaintRows(random, 240, 160, 50, 0.7),
                                 testing::TestPalette(50));
    fresh.checkedDifficulty = Difficulty::Hard;
    return fresh;
  }();
  return data;
}

void BM_FullRedrawAtZoom1(benchmark::State& state) {
  EditorModel editor(HardGrid());
  Canvas view(editor.viewWidth(), editor.viewHeight());
  for (auto _ : state) {
    DrawZoomView(editor, view, true, nullptr);
    benchmark::DoNotOptimize(view.data());
  }
}
BENCHMARK(BM_FullRedrawAtZoom1)->Unit(benchmark::kMillisecond);

void BM_CleanLonersRun(benchmark::State& state) {
  EditorModel editor(HardGrid());
  editor.marker = Marker::Loners;
  const Grid<StippleCell> original = editor.EditorPaintGrid;
  Canvas view(editor.viewWidth(), editor.viewHeight());
  HardGrid().AutoCleanThreshold = 5;
  std::size_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.EditorPaintGrid = original;
    state.ResumeTiming();
    changed = CleanLoners(editor, [&] { DrawZoomView(editor, view, false, nullptr); }).size();
  }
  state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_CleanLonersRun)->Unit(benchmark::kMillisecond);

void BM_PartialRedrawAfterADrop(benchmark::State& state) {
  EditorModel editor(HardGrid());
  editor.marker = Marker::Loners;
  Canvas view(editor.viewWidth(), editor.viewHeight());
  DrawZoomView(editor, view, true, nullptr);
  int column = 1;
  for (auto _ : state) {
    column = column % editor.GridColumns() + 1;
    editor.setPaint(column, 80, static_cast<std::int16_t>(1 + column % 50));
    RedrawAroundStipple(editor, view, column, 80, nullptr);
    benchmark::DoNotOptimize(view.data());
  }
}
BENCHMARK(BM_PartialRedrawAfterADrop)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawAtZoom10WithSymbols(benchmark::State& state) {
  EditorModel editor(HardGrid());
  for (int z = 1; z < 10; ++z) editor.zoomIn();
  editor.symbolsShown = true;
  FontSymbolGlyphs glyphs;
  Canvas view(editor.viewWidth(), editor.viewHeight());
  for (auto _ : state) {
    DrawZoomView(editor, view, true, &glyphs);
    benchmark::DoNotOptimize(view.data());
  }
}
BENCHMARK(BM_FullRedrawAtZoom10WithSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  // The symbol glyphs are drawn with QtGui's fonts, which need an application object.
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
