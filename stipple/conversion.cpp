#include "stipple/conversion.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "imaging/photo_import.h"
#include "stipple/color_match.h"
#include "stipple/mix_candidates.h"
#include "stipple/paint_reduction.h"
#include "stipple/perceptual_match.h"
#include "stipple/perceptual_reduction.h"
#include "stipple/stipple_render.h"
#include "stipple/worker_threads.h"

namespace tessaro {

namespace {

// A run needs a photo on the work canvas and paints to match it to.
Status CheckConvertible(const ProgramData& data) {
  if (data.WorkWidth < data.StippleSize || data.WorkHeight < data.StippleSize) {
    return Status::Error("There is no photo to change to stipples. Load a photo first.");
  }
  if (data.PaintColors.empty()) {
    return Status::Error(
        "There are no paints to match the photo to. Open \"Paint Shop\" in the \"Picture\" menu "
        "and choose paint sets or a template.");
  }
  return Status::Ok();
}

// The entries of StipplePaints: the paints met so far, in order of first use. An entry stands
// for every paint of its colour; since equally near paints go to the highest position, only
// one paint of each colour is ever matched, so the entry can be found by position.
class StippleEntries {
 public:
  StippleEntries(ProgramData& data, Progress& progress)
      : data_(data),
        progress_(progress),
        entryOfPaint_(static_cast<std::size_t>(data.PaintColors.count()) + 1, 0) {
    data_.StipplePaints.clear();
  }

  int entryOf(int paintIndex) {
    int& entry = entryOfPaint_[static_cast<std::size_t>(paintIndex)];
    if (entry != 0) return entry;
    PaintRecord paint = data_.PaintColors[paintIndex];
    paint.Tally = 0;
    data_.StipplePaints.append(paint);
    entry = data_.StipplePaints.count();
    const std::string count = std::to_string(entry);
    progress_.caption(entry == 1 ? "Found " + count + " so far."
                                 : "Matching Paint Sets to " + count + " Colors");
    return entry;
  }

 private:
  ProgramData& data_;
  Progress& progress_;
  std::vector<int> entryOfPaint_;
};

// The paints a run reduces to: MaxFinalColors, but no more than have a symbol, so that every
// final paint can be labelled on the sheet.
int FinalPaintCount(const ProgramData& data) { return std::min(data.MaxFinalColors, kSymbolCount); }

}  // namespace

std::vector<ColorValue> SampleEveryStipple(const ProgramData& data, SampleMethod method,
                                           WorkerPool& pool) {
  const int size = data.StippleSize;
  const int rows = size > 0 ? data.WorkHeight / size : 0;
  const auto columns = static_cast<std::size_t>(size > 0 ? data.WorkWidth / size : 0);
  std::vector<ColorValue> colors(columns * static_cast<std::size_t>(rows));
  const auto sampleRows = [&](std::size_t begin, std::size_t end) {
    for (std::size_t row = begin; row < end; ++row) {
      const int y = 1 + static_cast<int>(row) * size;
      for (std::size_t column = 0; column < columns; ++column) {
        const int x = 1 + static_cast<int>(column) * size;
        const RgbComponents color = SampleStippleColor(data, method, x, y);
        colors[row * columns + column] = RGB(color.red, color.green, color.blue);
      }
    }
  };
  constexpr std::size_t kRowsPerThread = 8;
  pool.forEachShare(static_cast<std::size_t>(rows), kRowsPerThread, sampleRows);
  return colors;
}

std::vector<ColorValue> PhotoStippleColors(const ProgramData& data, WorkerPool& pool) {
  ProgramData photo;
  photo.WorkFrame = data.CaptureFrame;
  photo.WorkWidth = data.WorkWidth;
  photo.WorkHeight = data.WorkHeight;
  photo.StippleSize = data.StippleSize;
  photo.HalfStippleSize = data.HalfStippleSize;
  return SampleEveryStipple(photo, data.sampleMethod, pool);
}

Status ApplyStipples(ProgramData& data, Progress& progress) {
  if (Status ready = CheckConvertible(data); !ready) return ready;
  data.paintsLimitedToSymbols = {};
  const int paletteCount = data.PaintColors.count();
  progress.caption("Getting Colors");
  const int size = data.StippleSize;
  const int half = data.HalfStippleSize;
  data.GridColumns = size > 0 ? data.WorkWidth / size : 0;
  data.GridRows = size > 0 ? data.WorkHeight / size : 0;
  data.StippleGrid.reallocate(data.GridColumns, data.GridRows);
  data.CellGrid.reallocate(data.GridColumns, data.GridRows);
  const SampleMethod method = data.sampleMethod;

  // The perceptual mode samples every stipple first, matches all its distinct colours at once
  // and keeps the colours for its reduction. Drawing a stipple covers only its own block, so
  // sampling ahead reads the same pixels as sampling stipple by stipple. Mixing matches
  // perceptually: the mixes are chosen for their CIEDE2000 nearness to the photo.
  const bool perceptual = data.matchMode == MatchMode::Perceptual || data.mixPaints > 0;
  std::optional<PaintMatcher> rgbMatcher;
  WorkerPool* pool = nullptr;
  PerceptualColors stippleColors;
  std::vector<int> perceptualPaints;
  std::vector<double> nearestDifferences;
  if (perceptual) {
    pool = &WorkerPool::ofThisThread();
    stippleColors = PerceptualColorsOf(SampleEveryStipple(data, method, *pool), *pool);
    if (data.mixPaints > 0) {
      progress.caption("Mixing Paints");
      data.PaintColors = MixingCandidates(data.PaintColors, stippleColors, data.mixPaints, *pool);
    }
    perceptualPaints.resize(stippleColors.distinct.placeOf.size());
    nearestDifferences.resize(stippleColors.labs.size());
    PerceptualMatcher::ofPalette(data.PaintColors)
        .nearestOfEach(stippleColors, perceptualPaints, *pool, nearestDifferences);
  } else {
    rgbMatcher.emplace(data.PaintColors);
  }
  StippleEntries entries(data, progress);
  Canvas& canvas = data.WorkFrame;
  canvas.fillStyle = Canvas::FillStyle::Solid;
  canvas.fillColor = kBlack;
  canvas.outlineColor = kBlack;
  // Draws a stipple's block black and its dot in its paint.
  const auto draw = [&](const StippleCell& stipple, Progress& drawing) {
    canvas.rectangle(stipple.X - half, stipple.Y - half, stipple.X + half, stipple.Y + half);
    DrawTempStipple(data, stipple.X, stipple.Y, stipple.Paint, false, true, drawing);
  };
  if (perceptual) {
    std::size_t stippleNumber = 0;
    for (int row = 1; row <= data.GridRows; ++row) {
      const int y = 1 + (row - 1) * size;
      for (int column = 1; column <= data.GridColumns; ++column) {
        const int x = 1 + (column - 1) * size;
        StippleCell& stipple = data.StippleGrid(column, row);
        stipple.Paint =
            static_cast<std::int16_t>(entries.entryOf(perceptualPaints[stippleNumber++]));
        stipple.X = static_cast<std::int16_t>(x + half);
        stipple.Y = static_cast<std::int16_t>(y + half);
      }
      progress.tick();
    }
    // Each stipple is drawn in its own block, so the rows are drawn side by side; only the
    // calling thread may tick the window's progress.
    constexpr std::size_t kRowsPerThread = 8;
    SilentProgress drawing;
    pool->forEachShare(static_cast<std::size_t>(data.GridRows), kRowsPerThread,
                       [&](std::size_t begin, std::size_t end) {
                         for (std::size_t row = begin + 1; row <= end; ++row) {
                           for (int column = 1; column <= data.GridColumns; ++column) {
                             draw(data.StippleGrid(column, static_cast<int>(row)), drawing);
                           }
                         }
                       });
  } else {
    for (int row = 1; row <= data.GridRows; ++row) {
      const int y = 1 + (row - 1) * size;
      for (int column = 1; column <= data.GridColumns; ++column) {
        const int x = 1 + (column - 1) * size;
        const int paint = rgbMatcher->nearest(SampleStippleColor(data, method, x, y));
        progress.tick();
        StippleCell& stipple = data.StippleGrid(column, row);
        stipple.Paint = static_cast<std::int16_t>(entries.entryOf(paint));
        stipple.X = static_cast<std::int16_t>(x + half);
        stipple.Y = static_cast<std::int16_t>(y + half);
        draw(stipple, progress);
      }
      progress.tick();
    }
  }

  data.ConversionDone = true;
  data.PaintColors = std::move(data.StipplePaints);
  data.StipplePaints.clear();
  if (data.KeepAllPaints) return Status::Ok();
  const int finalPaints = FinalPaintCount(data);
  if (finalPaints < data.MaxFinalColors && data.PaintColors.count() > finalPaints) {
    data.paintsLimitedToSymbols = {paletteCount, data.PaintColors.count(), finalPaints};
  }
  if (perceptual) {
    ReduceColorsByError(data, stippleColors, finalPaints, progress, *pool, nearestDifferences);
  } else {
    ReduceColors(data, finalPaints, progress);
  }
  return Status::Ok();
}

Status ChangeToStipples(ProgramData& data, Progress& progress) {
  if (Status ready = CheckConvertible(data); !ready) return ready;
  RefreshPhotoImage(data);
  data.ConversionDone = false;
  if (Status converted = ApplyStipples(data, progress); !converted) return converted;
  DrawStipplePicture(data, progress);
  return Status::Ok();
}

std::string SymbolLimitNote(const ProgramData& data) {
  const SymbolLimit& limit = data.paintsLimitedToSymbols;
  if (!limit.applied()) return {};
  const std::string matched = std::to_string(limit.matchedCount);
  const std::string source = data.UseTemplateMode
                                 ? "The template " + data.CurrentTemplateName + " holds " +
                                       std::to_string(limit.paletteCount) +
                                       " paints and the photo matched " + matched + " of them"
                                 : "The photo matched " + matched + " paints";
  return source + "; the pattern uses the " + std::to_string(limit.finalCount) +
         " that the symbols allow.";
}

}  // namespace tessaro
