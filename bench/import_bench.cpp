// The photo import of a real photo at Hard, as "Load Photo" and tessaro-cli run it, against the
// bare decode of the same file: kodim03 enlarged to 960 x 640 as PNG and to 3072 x 2048 as JPEG,
// written once into a temporary folder with Qt's own writers.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <map>
#include <string>

#include "imaging/photo_decoder.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// The shared kodim03 enlarged to width x height and saved in format ("png" or "jpg"); empty
// when the shared photo cannot be read.
fs::path EnlargedPhoto(int width, int height, const std::string& format) {
  static std::map<std::string, fs::path> made;
  const std::string key = std::to_string(width) + "x" + std::to_string(height) + "." + format;
  if (const auto found = made.find(key); found != made.end()) return found->second;
  const fs::path source = fs::path(TESSARO_SHARED_DIR) / "photos/kodim03.bmp";
  const QImage photo(QString::fromStdString(source.string()));
  if (photo.isNull()) return {};
  const fs::path path = fs::temp_directory_path() / ("tessaro_import_bench_kodim03_" + key);
  const QImage enlarged =
      photo.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!enlarged.save(QString::fromStdString(path.string()), nullptr, 90)) return {};
  return made[key] = path;
}

fs::path PhotoOf(const benchmark::State& state) {
  return state.range(0) == 0 ? EnlargedPhoto(960, 640, "png") : EnlargedPhoto(3072, 2048, "jpg");
}

// The decoder alone, as Qt's reader gives the picture.
void BareDecode(benchmark::State& state) {
  const fs::path path = PhotoOf(state);
  if (path.empty()) return state.SkipWithError("the shared photo kodim03.bmp is missing");
  for (auto _ : state) {
    QImageReader reader(QString::fromStdString(path.string()));
    benchmark::DoNotOptimize(reader.read());
  }
}
BENCHMARK(BareDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole import: the checks, the decode and the photo fitted onto a fresh work canvas.
void Import(benchmark::State& state) {
  const fs::path path = PhotoOf(state);
  if (path.empty()) return state.SkipWithError("the shared photo kodim03.bmp is missing");
  for (auto _ : state) {
    ProgramData data;
    data.StippleSize = StippleSizeOf(Difficulty::Hard);
    data.HalfStippleSize = data.StippleSize / 2;
    SilentProgress silent;
    if (!ImportPhoto(data, path, ScreenSize{1920, 1080}, silent).ok()) {
      return state.SkipWithError("the photo was not imported");
    }
    benchmark::DoNotOptimize(data.WorkFrame.data());
  }
}
BENCHMARK(Import)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
