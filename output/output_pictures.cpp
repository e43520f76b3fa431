#include "output/output_pictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "imaging/picture_writer.h"
#include "output/area_borders.h"
#include "output/banded_picture.h"
#include "output/cell_numbering.h"
#include "output/sheet_marks.h"
#include "program/level.h"
#include "program/processor_share.h"
#include "stipple/stipple_render.h"

namespace tessaro {

int OutputScaleOf(int stippleSize) { return LevelOfSizeOrEasy(stippleSize).outputScale; }

const char* OutputLevelWord(int stippleSize) { return LevelOfSizeOrEasy(stippleSize).fileWord; }

std::string OutputFileName(const std::string& photoName, int stippleSize, OutputPicture picture,
                           PictureFormat format) {
  const std::string level = OutputLevelWord(stippleSize);
  const std::string suffix = PictureSuffix(format);
  switch (picture) {
    case OutputPicture::Painting: return photoName + "  " + level + " Painting" + suffix;
    case OutputPicture::Reference: return photoName + " " + level + " Symbol Reference" + suffix;
    case OutputPicture::Sheet: return photoName + " " + level + " PBS" + suffix;
    case OutputPicture::Chart: break;
  }
  return photoName + "  " + level + " Color Chart" + suffix;
}

std::filesystem::path OutputPath(const std::filesystem::path& folder, const ProgramData& data,
                                 OutputPicture picture) {
  return folder / OutputFileName(data.PhotoName, data.StippleSize, picture, data.pictureFormat);
}

namespace {

// Keeps a copy of the work canvas in BackFrame while a command draws on it and gives the canvas
// back on every way out.
class KeptWorkCanvas {
 public:
  explicit KeptWorkCanvas(ProgramData& data) : data_(data) {
    data_.BackFrame.copyFrom(data_.WorkFrame);
  }
  ~KeptWorkCanvas() { data_.WorkFrame.copyFrom(data_.BackFrame); }
  KeptWorkCanvas(const KeptWorkCanvas&) = delete;
  KeptWorkCanvas& operator=(const KeptWorkCanvas&) = delete;

 private:
  ProgramData& data_;
};

// The first and one past the last picture row that the squares and symbols of each grid row can
// touch, by row (slot 0 unused).
std::vector<std::pair<int, int>> ReferenceRowReach(const ProgramData& data, int scale, int o,
                                                   int s) {
  int lowest = 0;
  int highest = 0;
  for (int paint = 1; paint <= kSymbolCount; ++paint) {
    for (const SymbolPoint& point : data.symbols.SymbolTable[paint].points) {
      lowest = std::min(lowest, point.y);
      highest = std::max(highest, point.y);
    }
  }
  std::vector<std::pair<int, int>> reach(static_cast<std::size_t>(data.GridRows) + 1);
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    auto& [first, end] = reach[static_cast<std::size_t>(gy)];
    first = std::numeric_limits<int>::max();
    end = std::numeric_limits<int>::min();
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const int y = data.StippleGrid(gx, gy).Y - o;
      first = std::min({first, scale * y + 1, scale * (y + s) + lowest});
      end = std::max({end, scale * y + 1 + kReferenceSquare, scale * (y + s) + highest + 1});
    }
  }
  return reach;
}

}  // namespace

Status SavePaintedPicture(const ProgramData& data, const std::filesystem::path& folder) {
  return SaveCanvasAsPicture(data.WorkFrame, OutputPath(folder, data, OutputPicture::Painting),
                             data.pictureFormat);
}

int SymbolBrightness(const PaintRecord& paint) {
  const int sum = paint.Red + paint.Green + paint.Blue;
  return static_cast<int>(std::nearbyint(sum / 3.0));
}

ColorValue ReferenceSymbolColor(const PaintRecord& paint) {
  return SymbolBrightness(paint) < 100 ? kWhite : kBlack;
}

void PrintToNumberForm(const ProgramData& data, cDIBSection& image, int paint, int scale, int x,
                       int y) {
  const PaintRecord none;
  const bool known = paint >= 0 && paint <= data.PaintColors.count();
  const PaintRecord& record = known ? data.PaintColors[paint] : none;
  image.fillRectangle(scale * x + 1, scale * y + 1, scale * x + 1 + kReferenceSquare,
                      scale * y + 1 + kReferenceSquare, record.color());
  const int s = LevelOfSizeOrEasy(data.StippleSize).referenceSymbolOffset;
  Number2CDIB(data.symbols, image, paint, scale, ReferenceSymbolColor(record), x + s, y + s);
}

Status WriteSymbolReference(const ProgramData& data, int canvasWidth, int canvasHeight,
                            const std::filesystem::path& path, Progress& progress,
                            const std::function<void()>& beforeReplacing) {
  const int scale = OutputScaleOf(data.StippleSize);
  const int o = data.HalfStippleSize + 1;
  const int s = LevelOfSizeOrEasy(data.StippleSize).referenceSymbolOffset;
  const std::vector<std::pair<int, int>> reach = ReferenceRowReach(data, scale, o, s);
  // Each band is drawn with every stipple that reaches into it, in the order of the whole
  // picture, clipped to the band: every pixel ends as the last stipple drawn over it left it.
  const auto draw = [&](cDIBSection& band, int top) {
    const int shift = top / scale;
    for (int gy = 1; gy <= data.GridRows; ++gy) {
      const auto [first, end] = reach[static_cast<std::size_t>(gy)];
      if (end <= top || first >= top + band.Height()) continue;
      for (int gx = 1; gx <= data.GridColumns; ++gx) {
        const StippleCell& stipple = data.StippleGrid(gx, gy);
        PrintToNumberForm(data, band, stipple.Paint, scale, stipple.X - o, stipple.Y - o - shift);
      }
    }
  };
  return WriteInBands(path, canvasWidth * scale, canvasHeight * scale, data.pictureFormat, draw,
                      progress, 0, beforeReplacing);
}

Status SaveDIBPicture(ProgramData& data, const std::filesystem::path& folder, Progress& progress) {
  progress.tick();
  progress.caption("Saving Symbol Reference File, Please Wait....");
  const Status saved =
      WriteSymbolReference(data, data.WorkFrame.width(), data.WorkFrame.height(),
                           OutputPath(folder, data, OutputPicture::Reference), progress);
  progress.caption("Tessaro - " + data.PhotoName);
  return saved;
}

Status SaveSymbolReference(ProgramData& data, const std::filesystem::path& folder,
                           Progress& progress) {
  const KeptWorkCanvas kept(data);
  return SaveDIBPicture(data, folder, progress);
}

namespace {

// The captions of work on other threads, kept in their order until this thread hands them on.
class CaptionsOfWorkers final : public Progress {
 public:
  void caption(const std::string& text) override {
    const std::lock_guard lock(mutex_);
    captions_.push_back(text);
  }
  void tick() override {}

  // Gives progress the captions given since the last call, in their order.
  void handOn(Progress& progress) {
    std::vector<std::string> captions;
    {
      const std::lock_guard lock(mutex_);
      captions.swap(captions_);
    }
    for (const std::string& text : captions) progress.caption(text);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> captions_;
};

// Runs work on a worker thread, which reports to captions, while this thread hands the captions
// on to progress and ticks it every few milliseconds, so that a window shows them and keeps
// painting; meanwhile is called here first and between the ticks, for other work of this thread.
void WorkBesideProgress(CaptionsOfWorkers& captions, Progress& progress,
                        const std::function<void()>& work, const std::function<void()>& meanwhile) {
  constexpr std::chrono::milliseconds kPoll{4};
  std::future<void> done = std::async(std::launch::async, work);
  do {
    if (meanwhile) meanwhile();
    captions.handOn(progress);
    progress.tick();
  } while (done.wait_for(kPoll) != std::future_status::ready);
  captions.handOn(progress);
  done.get();
}

// Numbers the areas into the sheet's marks. shown tells whether a window shows the work canvas
// meanwhile: it then shows black while worker threads number the areas and the outlined areas
// afterwards, and stays responsive, and this thread calls meanwhile between its ticks; the
// canvas is left alone otherwise.
void NumberPaintBySymbol(ProgramData& data, SheetMarks& marks, Progress& progress, bool shown,
                         std::int32_t* pixelAreas, const std::function<void()>& meanwhile = {}) {
  CaptionsOfWorkers workerCaptions;
  CellNumbering numbering(data, {marks, OutputScaleOf(data.StippleSize)},
                          shown ? workerCaptions : progress);
  // The sheet needs the areas' outlines, not the area of every pixel.
  numbering.setPixelMarksKept(false);
  if (shown) {
    // The window processes its pending events and shows the black canvas once the workers have
    // started.
    EraseToColor(data, kBlack);
    WorkBesideProgress(
        workerCaptions, progress, [&numbering] { numbering.SetupCellNumbers(); }, meanwhile);
    ShowNumberedAreas(data, numbering);
    progress.tick();
  } else {
    progress.tick();
    numbering.SetupCellNumbers();
  }
  if (pixelAreas != nullptr) *pixelAreas = numbering.CellCounter() - 1;
}

// The sheet: a white page with the areas' outlines and symbols and a frame. beforeReplacing is
// called once the sheet is in its temporary file, before it takes its name.
Status WritePaintBySymbol(const ProgramData& data, const SheetMarks& marks,
                          const std::filesystem::path& path, Progress& progress,
                          const std::function<void()>& beforeReplacing = {}) {
  progress.caption("Saving File, Please Wait....");
  Status saved = WriteInBands(
      path, marks.sheetWidth(), marks.sheetHeight(), data.pictureFormat,
      [&](cDIBSection& band, int top) { marks.draw(band, top, data.SheetLineColor); }, progress, 0,
      beforeReplacing);
  progress.caption("Tessaro -" + data.PhotoName);
  progress.tick();
  return saved;
}

// The marks of the work canvas's sheet, or an error naming the file when the sheet would be
// larger than a picture can be.
Status SheetOfCanvas(const ProgramData& data, const std::filesystem::path& path,
                     std::optional<SheetMarks>& marks) {
  const int scale = OutputScaleOf(data.StippleSize);
  const int width = data.WorkFrame.width();
  const int height = data.WorkFrame.height();
  if (!cDIBSection::CanHold(width * scale, height * scale)) {
    return PictureTooLarge(path, width * scale, height * scale);
  }
  marks.emplace(width, height, scale);
  return Status::Ok();
}

}  // namespace

Status SavePaintBySymbol(ProgramData& data, const std::filesystem::path& folder, Progress& progress,
                         std::int32_t* pixelAreas) {
  const std::filesystem::path path = OutputPath(folder, data, OutputPicture::Sheet);
  std::optional<SheetMarks> marks;
  if (Status made = SheetOfCanvas(data, path, marks); !made) return made;
  const KeptWorkCanvas kept(data);
  NumberPaintBySymbol(data, *marks, progress, progress.showsCanvas(), pixelAreas);
  return WritePaintBySymbol(data, *marks, path, progress);
}

const char* OutputPictureTitle(OutputPicture picture) {
  switch (picture) {
    case OutputPicture::Painting: return "the painted picture";
    case OutputPicture::Reference: return "the symbol reference painting";
    case OutputPicture::Sheet: return "the paint-by-symbol sheet";
    case OutputPicture::Chart: break;
  }
  return "the color chart";
}

namespace {

struct PictureOutcome {
  OutputPicture picture;
  Status status;
};

// One message for pictures some of which failed: which were written, which were not and why.
Status SavingFailure(const std::vector<PictureOutcome>& outcomes,
                     const std::filesystem::path& folder) {
  std::string written;
  std::string failed;
  int writtenCount = 0;
  for (const auto& [picture, status] : outcomes) {
    if (status.ok()) {
      written += std::string("\n") + OutputPictureTitle(picture);
      ++writtenCount;
    } else {
      failed += std::string("\n") + OutputPictureTitle(picture) + ": " + status.message();
    }
  }
  const std::string total = std::to_string(outcomes.size());
  const std::string message = writtenCount == 0 ? "None of the " + total + " pictures were saved."
                                                : std::to_string(writtenCount) + " of the " +
                                                      total + " pictures were saved in " +
                                                      folder.string() + ":" + written;
  return Status::Error(message + "\n\nNot saved:" + failed);
}

}  // namespace

Status SaveEverything(ProgramData& data, const std::filesystem::path& folder, Progress& progress,
                      const std::function<Status()>& saveColorChart,
                      const SaveEverythingExtras& extras) {
  // The painted picture and the reference painting depend on the painting alone: a worker writes
  // them while the areas are numbered for the sheet. Where a window shows the numbered areas,
  // they are drawn on the canvas, and the worker writes the painting from the copy kept in
  // BackFrame until the end; otherwise nothing changes the canvas meanwhile. The worker only
  // reads the grid, the palette and the symbols, which the numbering leaves alone, and reports
  // no progress. A picture that cannot be written does not keep the others from being written.
  const bool shown = progress.showsCanvas();
  std::optional<KeptWorkCanvas> kept;  // outlives the worker
  if (shown) kept.emplace(data);
  const Canvas& painting = shown ? data.BackFrame : data.WorkFrame;
  const int canvasWidth = data.WorkFrame.width();
  const int canvasHeight = data.WorkFrame.height();
  std::future<std::pair<Status, Status>> painted = std::async(
      BesideWorkLaunch(), [&data, &folder, canvasWidth, canvasHeight, &painting, &extras] {
        Status paintingSaved = SaveCanvasAsPicture(
            painting, OutputPath(folder, data, OutputPicture::Painting), data.pictureFormat);
        if (extras.saveReference) {
          return std::pair{std::move(paintingSaved), extras.saveReference()};
        }
        SilentProgress silent;
        Status referenceSaved =
            WriteSymbolReference(data, canvasWidth, canvasHeight,
                                 OutputPath(folder, data, OutputPicture::Reference), silent);
        return std::pair{std::move(paintingSaved), std::move(referenceSaved)};
      });

  const std::filesystem::path sheetPath = OutputPath(folder, data, OutputPicture::Sheet);
  std::optional<SheetMarks> marks;
  Status sheetSaved = SheetOfCanvas(data, sheetPath, marks);
  // The pictures are written in their order: the chart after the reference, the sheet last.
  // Where worker threads number the areas, this thread makes the chart ready meanwhile and saves
  // it as soon as the reference is written; the chart only reads what the workers read, and sets
  // the paints' tallies, which they do not read.
  bool chartPrepared = false;
  std::optional<Status> chartSaved;
  const auto chartBesideNumbering = [&] {
    if (!chartPrepared) {
      chartPrepared = true;
      if (extras.prepareColorChart) extras.prepareColorChart();
    }
    if (chartSaved || painted.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return;
    }
    chartSaved = saveColorChart();
  };
  if (sheetSaved) {
    NumberPaintBySymbol(data, *marks, progress, shown, extras.pixelAreas, chartBesideNumbering);
  }
  // The sheet is drawn and written as soon as its areas are numbered, while the worker may still
  // be writing the reference, and takes its name once the chart is saved.
  std::vector<PictureOutcome> outcomes;
  const auto saveEarlierPictures = [&] {
    if (!outcomes.empty()) return;
    auto [paintingSaved, referenceSaved] = painted.get();
    outcomes.push_back({OutputPicture::Painting, std::move(paintingSaved)});
    outcomes.push_back({OutputPicture::Reference, std::move(referenceSaved)});
    outcomes.push_back(
        {OutputPicture::Chart, chartSaved ? std::move(*chartSaved) : saveColorChart()});
  };
  if (sheetSaved) {
    sheetSaved = WritePaintBySymbol(data, *marks, sheetPath, progress, saveEarlierPictures);
  }
  saveEarlierPictures();
  outcomes.push_back({OutputPicture::Sheet, std::move(sheetSaved)});
  const bool allSaved =
      std::all_of(outcomes.begin(), outcomes.end(),
                  [](const PictureOutcome& outcome) { return outcome.status.ok(); });
  return allSaved ? Status::Ok() : SavingFailure(outcomes, folder);
}

}  // namespace tessaro
