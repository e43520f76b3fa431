// The print-ready pattern of a real photo painted at Hard (960 x 640 pixels, 50 paints of the
// whole catalogue): tracing its areas, borders and symbol spots, and drawing and writing the PDF.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/painted_photo.h"
#include "imaging/photo_import.h"
#include "output/output_pictures.h"
#include "output/paint_symbols.h"
#include "output/pattern_pdf.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "stipple/conversion.h"

namespace tessaro {
namespace {

// The photo every case here works on.
constexpr const char* kPhoto = "kodim23";

std::filesystem::path PdfPath() {
  return std::filesystem::temp_directory_path() / "tessaro_pattern_bench.pdf";
}

void Count(benchmark::State& state, const PatternPdfSummary& summary) {
  state.counters["pages"] = summary.pages;
  state.counters["symbols"] = static_cast<double>(summary.symbols.placed.size());
  state.counters["listed"] = static_cast<double>(summary.symbols.listed.size());
}

// "Save Pattern as PDF…" as a whole: the geometry, the drawing and the file. The CPU time counts
// the geometry's worker threads too: the time the work takes on one core.
void GeometryAndPdf(benchmark::State& state) {
  ProgramData* data = PaintedPhoto(state, kPhoto);
  if (data == nullptr) return;
  PatternPdfSummary summary;
  for (auto _ : state) {
    SilentProgress silent;
    if (!SavePatternPdf(*data, PdfPath(), {}, silent, &summary).ok()) {
      state.SkipWithError("the PDF could not be written");
      return;
    }
  }
  Count(state, summary);
  std::filesystem::remove(PdfPath());
}
BENCHMARK(GeometryAndPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The PDF alone, drawn from a traced pattern.
void PdfOfTracedPattern(benchmark::State& state) {
  ProgramData* data = PaintedPhoto(state, kPhoto);
  if (data == nullptr) return;
  SilentProgress silent;
  const PatternDocument document = PatternDocumentOf(*data, silent);
  PatternPdfSummary summary;
  for (auto _ : state) {
    if (!WritePatternPdf(PdfPath(), document, {}, &summary).ok()) {
      state.SkipWithError("the PDF could not be written");
      return;
    }
  }
  Count(state, summary);
  std::size_t points = 0;
  for (const BorderPath& border : document.geometry.borders) points += border.points.size();
  state.counters["border_points"] = static_cast<double>(points);
  std::filesystem::remove(PdfPath());
}
BENCHMARK(PdfOfTracedPattern)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
