#pragma once

// A shared photo painted at Hard, for the benchmarks of what comes after "Paint It".

#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "imaging/photo_import.h"
#include "output/paint_symbols.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "program/qt_canvas.h"
#include "stipple/conversion.h"

namespace tessaro {

// The shared photo photos/<name>.bmp as "Paint It" leaves it at Hard (960 x 640 pixels, 50 paints
// of the whole catalogue); null when a file cannot be read.
inline std::unique_ptr<ProgramData> PaintAtHard(const std::string& name) {
  const std::filesystem::path source(TESSARO_SOURCE_DIR);
  const std::filesystem::path photoPath =
      std::filesystem::path(TESSARO_SHARED_DIR) / "photos" / (name + ".bmp");
  const QImage image(QString::fromStdString(photoPath.string()));
  auto data = std::make_unique<ProgramData>();
  if (image.isNull() || !LoadMasterColors(source / "data/tessaropaint.csv", *data).ok() ||
      !SetupBMPSymbols(source / "data/Symbols.txt", data->symbols).ok()) {
    return nullptr;
  }
  BuildPaintSets(*data);
  for (PaintSet& set : data->PaintSets) set.Selected = true;
  LoadColors(*data);
  data->StippleSize = 4;
  data->HalfStippleSize = 2;
  data->PhotoName = name;
  SilentProgress silent;
  const Photo photo{photoPath, CanvasFromImage(image), image.width(), image.height()};
  if (!LoadNewPicture(*data, photo, ScreenSize{1920, 1080}, silent).ok() ||
      !ChangeToStipples(*data, silent).ok()) {
    return nullptr;
  }
  PaintStipplePicture(*data, silent);
  return data;
}

// The painted photo of that name, made once per program; the benchmark is skipped when it cannot
// be made.
inline ProgramData* PaintedPhoto(benchmark::State& state, const std::string& name) {
  static std::map<std::string, std::unique_ptr<ProgramData>> painted;
  auto [entry, added] = painted.try_emplace(name);
  if (added) entry->second = PaintAtHard(name);
  if (!entry->second) state.SkipWithError(("cannot paint the shared photo " + name).c_str());
  return entry->second.get();
}

}  // namespace tessaro
