#include "output/output_pictures.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "imaging/picture_writer.h"
#include "output/area_borders.h"
#include "output/banded_picture.h"
#include "output/cell_numbering.h"
#include "output/sheet_marks.h"
#include "program/level.h"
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

// Numbers the areas into the sheet's marks; the work canvas shows the outlined areas meanwhile.
// shown tells whether a window shows the canvas meanwhile; the canvas is left alone otherwise.
void NumberPaintBySymbol(ProgramData& data, SheetMarks& marks, Progress& progress, bool shown,
                         std::int32_t* pixelAreas) {
  progress.tick();
  if (shown) EraseToColor(data, kBlack);
  CellNumbering numbering(data, {marks, OutputScaleOf(data.StippleSize)}, progress, shown);
  numbering.setPixelMarksKept(false);
  numbering.SetupCellNumbers();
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
                      const std::function<Status()>& saveColorChart, std::int32_t* pixelAreas,
                      const std::function<Status()>& saveReference) {
  // The painted picture and the reference painting depend on the painting alone: a worker writes
  // them while this thread numbers the areas for the sheet. Where a window shows the numbering
  // at work, it draws on the canvas, and the worker writes the painting from a copy; otherwise
  // nothing changes the canvas meanwhile. The worker only reads the grid, the palette and the
  // symbols, which the numbering leaves alone, and reports no progress. A picture that cannot be
  // written does not keep the others from being written.
  const bool shown = progress.showsCanvas();
  std::optional<Canvas> paintingCopy;
  if (shown) paintingCopy = data.WorkFrame;
  const Canvas& painting = shown ? *paintingCopy : data.WorkFrame;
  const int canvasWidth = data.WorkFrame.width();
  const int canvasHeight = data.WorkFrame.height();
  std::future<std::pair<Status, Status>> painted = std::async(
      std::launch::async, [&data, &folder, canvasWidth, canvasHeight, &painting, &saveReference] {
        Status paintingSaved = SaveCanvasAsPicture(
            painting, OutputPath(folder, data, OutputPicture::Painting), data.pictureFormat);
        if (saveReference) return std::pair{std::move(paintingSaved), saveReference()};
        SilentProgress silent;
        Status referenceSaved =
            WriteSymbolReference(data, canvasWidth, canvasHeight,
                                 OutputPath(folder, data, OutputPicture::Reference), silent);
        return std::pair{std::move(paintingSaved), std::move(referenceSaved)};
      });

  const std::filesystem::path sheetPath = OutputPath(folder, data, OutputPicture::Sheet);
  std::optional<SheetMarks> marks;
  Status sheetSaved = SheetOfCanvas(data, sheetPath, marks);
  std::optional<KeptWorkCanvas> kept;
  if (shown) kept.emplace(data);
  if (sheetSaved) NumberPaintBySymbol(data, *marks, progress, shown, pixelAreas);
  // The pictures appear in their order: the chart after the reference, the sheet last. The sheet
  // is drawn and written as soon as its areas are numbered, while the worker may still be writing
  // the reference, and takes its name once the chart is saved.
  std::vector<PictureOutcome> outcomes;
  const auto saveEarlierPictures = [&] {
    if (!outcomes.empty()) return;
    auto [paintingSaved, referenceSaved] = painted.get();
    outcomes.push_back({OutputPicture::Painting, std::move(paintingSaved)});
    outcomes.push_back({OutputPicture::Reference, std::move(referenceSaved)});
    outcomes.push_back({OutputPicture::Chart, saveColorChart()});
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
