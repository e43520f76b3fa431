// The pattern output of a real photo painted at Hard (960 x 640 pixels, 240 x 160 stipples,
// 50 paints of the whole catalogue): the pixel-level numbering into the marks of the 3840 x 2560
// sheet, the outlined areas shown from it, and each saved picture with its file written.

#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "bench/painted_photo.h"
#include "imaging/photo_import.h"
#include "imaging/picture_writer.h"
#include "output/cell_numbering.h"
#include "output/output_pictures.h"
#include "output/paint_symbols.h"
#include "output/pattern_geometry.h"
#include "output/sheet_marks.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "program/qt_canvas.h"
#include "stipple/conversion.h"
#include "stipple/stipple_render.h"

namespace tessaro {
namespace {

// The photo every case here works on.
constexpr const char* kPhoto = "kodim03";

// The numbering as "Save Everything" runs it when no window shows it: into the sheet's marks,
// the work canvas left alone, on one thread or on as many as the processor offers (0).
void NumberingIntoMarks(benchmark::State& state) {
  ProgramData* data = PaintedPhoto(state, kPhoto);
  if (data == nullptr) return;
  std::int32_t areas = 0;
  for (auto _ : state) {
    SheetMarks marks(data->WorkFrame.width(), data->WorkFrame.height(), 4);
    SilentProgress silent;
    CellNumbering numbering(*data, {marks, 4}, silent);
    numbering.setThreads(static_cast<int>(state.range(0)));
    numbering.SetupCellNumbers();
    areas = numbering.CellCounter() - 1;
    benchmark::DoNotOptimize(marks);
  }
  state.counters["pixel_areas"] = areas;
}
BENCHMARK(NumberingIntoMarks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a window shows once the numbering into marks is done: the outlined areas drawn on the
// work canvas from the areas found.
void ShowingNumberedAreas(benchmark::State& state) {
  ProgramData* data = PaintedPhoto(state, kPhoto);
  if (data == nullptr) return;
  const Canvas painted = data->WorkFrame;
  SheetMarks marks(painted.width(), painted.height(), 4);
  SilentProgress silent;
  CellNumbering numbering(*data, {marks, 4}, silent);
  numbering.SetupCellNumbers();
  for (auto _ : state) {
    EraseToColor(*data, kBlack);
    ShowNumberedAreas(*data, numbering);
    benchmark::DoNotOptimize(data->WorkFrame.data());
  }
  data->WorkFrame = painted;
}
BENCHMARK(ShowingNumberedAreas)->Unit(benchmark::kMillisecond);

// Writes one picture, in the format, into a fresh folder per run; the work canvas is given back
// by the command.
template <class Save>
void SavePicture(benchmark::State& state, Save save, PictureFormat format = PictureFormat::Bmp) {
  ProgramData* data = PaintedPhoto(state, kPhoto);
  if (data == nullptr) return;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "tessaro_output_bench";
  std::filesystem::create_directories(folder);
  data->pictureFormat = format;
  for (auto _ : state) {
    SilentProgress silent;
    if (Status saved = save(*data, folder, silent); !saved) {
      state.SkipWithError(saved.message().c_str());
      break;
    }
  }
  data->pictureFormat = PictureFormat::Bmp;
  std::filesystem::remove_all(folder);
}

void SavePaintBySymbolFile(benchmark::State& state) {
  SavePicture(state, [](ProgramData& data, const std::filesystem::path& folder, Progress& p) {
    return SavePaintBySymbol(data, folder, p);
  });
}
BENCHMARK(SavePaintBySymbolFile)->Unit(benchmark::kMillisecond);

void SavePaintBySymbolPngFile(benchmark::State& state) {
  SavePicture(
      state,
      [](ProgramData& data, const std::filesystem::path& folder, Progress& p) {
        return SavePaintBySymbol(data, folder, p);
      },
      PictureFormat::Png);
}
BENCHMARK(SavePaintBySymbolPngFile)->Unit(benchmark::kMillisecond);

void SaveSymbolReferenceFile(benchmark::State& state) {
  SavePicture(state, [](ProgramData& data, const std::filesystem::path& folder, Progress& p) {
    return SaveSymbolReference(data, folder, p);
  });
}
BENCHMARK(SaveSymbolReferenceFile)->Unit(benchmark::kMillisecond);

void SaveSymbolReferencePngFile(benchmark::State& state) {
  SavePicture(
      state,
      [](ProgramData& data, const std::filesystem::path& folder, Progress& p) {
        return SaveSymbolReference(data, folder, p);
      },
      PictureFormat::Png);
}
BENCHMARK(SaveSymbolReferencePngFile)->Unit(benchmark::kMillisecond);

void SavePaintedPictureFile(benchmark::State& state) {
  SavePicture(state, [](ProgramData& data, const std::filesystem::path& folder, Progress&) {
    return SavePaintedPicture(data, folder);
  });
}
BENCHMARK(SavePaintedPictureFile)->Unit(benchmark::kMillisecond);

// All four pictures of "Save Everything" in the format, the chart drawn by a stand-in that writes
// a small picture, as the headless program's pictures phase runs them.
void SaveEverythingIn(benchmark::State& state, PictureFormat format) {
  SavePicture(
      state,
      [](ProgramData& data, const std::filesystem::path& folder, Progress& p) {
        return SaveEverything(data, folder, p, [&] {
          return SaveCanvasAsPicture(Canvas(636, 686, kWhite),
                                     OutputPath(folder, data, OutputPicture::Chart),
                                     data.pictureFormat);
        });
      },
      format);
}

void SaveEverythingFiles(benchmark::State& state) { SaveEverythingIn(state, PictureFormat::Bmp); }
BENCHMARK(SaveEverythingFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveEverythingPngFiles(benchmark::State& state) {
  SaveEverythingIn(state, PictureFormat::Png);
}
BENCHMARK(SaveEverythingPngFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The geometry a vector pattern is drawn from: the numbering, the traced borders and the room
// around every symbol.
void PatternGeometryOfThePainting(benchmark::State& state) {
  ProgramData* data = PaintedPhoto(state, kPhoto);
  if (data == nullptr) return;
  PatternGeometry geometry;
  for (auto _ : state) {
    SilentProgress silent;
    geometry = TracePatternGeometry(*data, silent);
    benchmark::DoNotOptimize(geometry.borders.data());
  }
  std::size_t points = 0;
  for (const BorderPath& path : geometry.borders) points += path.points.size();
  state.counters["width"] = geometry.width;
  state.counters["height"] = geometry.height;
  state.counters["areas"] = static_cast<double>(geometry.areas.size() - 1);
  state.counters["paths"] = static_cast<double>(geometry.borders.size());
  state.counters["points"] = static_cast<double>(points);
  state.counters["symbols"] = static_cast<double>(geometry.symbols.size());
}
BENCHMARK(PatternGeometryOfThePainting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
