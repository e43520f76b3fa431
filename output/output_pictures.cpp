#include "output/output_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/bitmap_writer.h"
#include "output/area_borders.h"
#include "output/cell_numbering.h"
#include "program/level.h"
#include "stipple/stipple_render.h"

namespace tessaro {

int OutputScaleOf(int stippleSize) { return LevelOfSizeOrEasy(stippleSize).outputScale; }

const char* OutputLevelWord(int stippleSize) { return LevelOfSizeOrEasy(stippleSize).fileWord; }

std::string OutputFileName(const std::string& photoName, int stippleSize, OutputPicture picture) {
  const std::string level = OutputLevelWord(stippleSize);
  switch (picture) {
    case OutputPicture::Painting: return photoName + "  " + level + " Painting.BMP";
    case OutputPicture::Reference: return photoName + " " + level + " Symbol Reference.BMP";
    case OutputPicture::Sheet: return photoName + " " + level + " PBS.BMP";
    case OutputPicture::Chart: break;
  }
  return photoName + "  " + level + " Color Chart.BMP";
}

std::filesystem::path OutputPath(const std::filesystem::path& folder, const ProgramData& data,
                                 OutputPicture picture) {
  return folder / OutputFileName(data.PhotoName, data.StippleSize, picture);
}

namespace {

// A white picture of the work canvas's size times scale, or an error naming the file.
Status CreateOutputImage(cDIBSection& image, const ProgramData& data, int scale,
                         const std::filesystem::path& path) {
  const int width = data.WorkFrame.width() * scale;
  const int height = data.WorkFrame.height() * scale;
  if (!image.Create(width, height)) {
    return Status::Error("Cannot write " + path.string() + ": a picture of " +
                         std::to_string(width) + " x " + std::to_string(height) +
                         " pixels cannot be made");
  }
  image.Cls();
  return Status::Ok();
}

}  // namespace

Status SavePaintedPicture(const ProgramData& data, const std::filesystem::path& folder) {
  return SaveCanvasAsBitmap(data.WorkFrame, OutputPath(folder, data, OutputPicture::Painting));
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
  constexpr int kSquare = 18;
  const PaintRecord none;
  const bool known = paint >= 0 && paint <= data.PaintColors.count();
  const PaintRecord& record = known ? data.PaintColors[paint] : none;
  image.fillRectangle(scale * x + 1, scale * y + 1, scale * x + 1 + kSquare,
                      scale * y + 1 + kSquare, record.color());
  const int s = LevelOfSizeOrEasy(data.StippleSize).referenceSymbolOffset;
  Number2CDIB(data.symbols, image, paint, scale, ReferenceSymbolColor(record), x + s, y + s);
}

Status SaveDIBPicture(ProgramData& data, const std::filesystem::path& folder, Progress& progress) {
  progress.tick();
  const int scale = OutputScaleOf(data.StippleSize);
  const int o = data.HalfStippleSize + 1;
  const std::filesystem::path path = OutputPath(folder, data, OutputPicture::Reference);
  cDIBSection image;
  if (Status created = CreateOutputImage(image, data, scale, path); !created) return created;

  progress.caption("Saving Symbol Reference File, Please Wait....");
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      PrintToNumberForm(data, image, stipple.Paint, scale, stipple.X - o, stipple.Y - o);
    }
    progress.tick();
  }
  Status saved = SaveBitmapFile(image, path);
  progress.caption("Tessaro - " + data.PhotoName);
  return saved;
}

Status SaveSymbolReference(ProgramData& data, const std::filesystem::path& folder,
                           Progress& progress) {
  data.BackFrame.copyFrom(data.WorkFrame);
  Status saved = SaveDIBPicture(data, folder, progress);
  data.WorkFrame.copyFrom(data.BackFrame);
  return saved;
}

Status SavePaintBySymbol(ProgramData& data, const std::filesystem::path& folder, Progress& progress,
                         std::int32_t* pixelAreas) {
  const std::filesystem::path path = OutputPath(folder, data, OutputPicture::Sheet);
  cDIBSection image;
  if (Status created = CreateOutputImage(image, data, OutputScaleOf(data.StippleSize), path);
      !created) {
    return created;
  }
  data.BackFrame.copyFrom(data.WorkFrame);
  progress.tick();
  EraseToColor(data, kBlack);
  {
    CellNumbering numbering(data, {image, OutputScaleOf(data.StippleSize)}, progress);
    numbering.SetupCellNumbers();
    if (pixelAreas != nullptr) *pixelAreas = numbering.CellCounter() - 1;
  }
  DrawSheetFrame(image, data.SheetLineColor);

  progress.caption("Saving File, Please Wait....");
  Status saved = SaveBitmapFile(image, path);
  progress.caption("Tessaro -" + data.PhotoName);
  progress.tick();
  data.WorkFrame.copyFrom(data.BackFrame);
  return saved;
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
                      const std::function<Status()>& saveColorChart, std::int32_t* pixelAreas) {
  std::vector<PictureOutcome> outcomes;
  outcomes.push_back({OutputPicture::Painting, SavePaintedPicture(data, folder)});
  outcomes.push_back({OutputPicture::Reference, SaveSymbolReference(data, folder, progress)});
  outcomes.push_back({OutputPicture::Chart, saveColorChart()});
  outcomes.push_back({OutputPicture::Sheet, SavePaintBySymbol(data, folder, progress, pixelAreas)});
  const bool allSaved =
      std::all_of(outcomes.begin(), outcomes.end(),
                  [](const PictureOutcome& outcome) { return outcome.status.ok(); });
  return allSaved ? Status::Ok() : SavingFailure(outcomes, folder);
}

}  // namespace tessaro
