#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "imaging/dib_section.h"
#include "program/picture_format.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

enum class OutputPicture { Painting, Reference, Sheet, Chart };

// How many sheet pixels one canvas pixel spans: 2, 3 or 4 for stipple size 8, 6 or 4.
int OutputScaleOf(int stippleSize);
// "Easy", "Medium" or "Difficult" for stipple size 8, 6 or 4.
const char* OutputLevelWord(int stippleSize);
// The picture's file name: the photo's name, then for instance "  Easy Painting.BMP" (two
// blanks), " Easy Symbol Reference.BMP", " Easy PBS.BMP" or "  Easy Color Chart.BMP"; a PNG
// picture ends in ".PNG" instead.
std::string OutputFileName(const std::string& photoName, int stippleSize, OutputPicture picture,
                           PictureFormat format = PictureFormat::Bmp);
// The picture's path in folder, named for the photo, the level and the picture format of data.
std::filesystem::path OutputPath(const std::filesystem::path& folder, const ProgramData& data,
                                 OutputPicture picture);

// "Save Painted Picture": the work canvas at its own size.
Status SavePaintedPicture(const ProgramData& data, const std::filesystem::path& folder);

// The brightness that chooses a reference symbol's colour: the mean of the paint's components,
// rounded to the nearest whole number.
int SymbolBrightness(const PaintRecord& paint);
// White on paints of brightness below 100, black on the others.
ColorValue ReferenceSymbolColor(const PaintRecord& paint);

// The side of a stipple's square on the reference painting, in picture pixels.
inline constexpr int kReferenceSquare = 18;

// One stipple of the reference painting: an 18 x 18 square of its paint's colour from sheet
// pixel (scale * x + 1, scale * y + 1), carrying the paint's symbol in black or white.
void PrintToNumberForm(const ProgramData& data, cDIBSection& image, int paint, int scale, int x,
                       int y);
// Writes the symbol reference painting of a work canvas of the given size to path: every stipple
// as a square with its symbol, in stipple order, so that a later square covers an earlier one
// where they overlap. The picture is drawn and written in bands of rows and never held whole; it
// reads only the grid, the palette and the symbols of data. beforeReplacing, when given, is
// called once the picture is in its temporary file and before it takes its name.
Status WriteSymbolReference(const ProgramData& data, int canvasWidth, int canvasHeight,
                            const std::filesystem::path& path, Progress& progress,
                            const std::function<void()>& beforeReplacing = {});
// Builds and writes the symbol reference painting: every stipple as a square with its symbol.
Status SaveDIBPicture(ProgramData& data, const std::filesystem::path& folder, Progress& progress);
// "Save Symbol Reference Painting": SaveDIBPicture, the work canvas kept through BackFrame.
Status SaveSymbolReference(ProgramData& data, const std::filesystem::path& folder,
                           Progress& progress);

// "Prepair and Save Paint by Symbol": numbers the painted picture's areas at pixel level and
// writes the sheet, a white page with the outlines dotted in black and the paints' symbols in
// grey. The work canvas shows the outlined areas meanwhile and is given back the painted picture
// afterwards. pixelAreas, when given, receives the number of areas found.
Status SavePaintBySymbol(ProgramData& data, const std::filesystem::path& folder, Progress& progress,
                         std::int32_t* pixelAreas = nullptr);

// What a picture is called in messages: "the painted picture", "the symbol reference painting",
// "the paint-by-symbol sheet" or "the color chart".
const char* OutputPictureTitle(OutputPicture picture);

// "Save Everything": the painted picture, the reference painting, the colour chart (drawn by the
// caller, which can render text) and the sheet, written in this order. A picture that cannot be
// written does not keep the others from being written; the failure then names, in one message,
// the pictures that were written and those that were not, with the reasons. The painted picture
// and the reference painting are made on a worker thread while the sheet is numbered, on worker
// threads too where a window shows the canvas; the sheet is written as soon as it is numbered and
// replaces its file after the chart is saved. saveColorChart and progress are called on this
// thread only.
struct SaveEverythingExtras {
  // Receives the number of areas found, when given.
  std::int32_t* pixelAreas = nullptr;
  // Called on the calling thread before saveColorChart where the areas are numbered on worker
  // threads, to make the chart ready meanwhile without writing it.
  std::function<void()> prepareColorChart{};
  // Saves the reference painting in place of the worker's own drawing of it (a caller that began
  // it earlier waits for it there); the worker calls it once the painted picture is written.
  std::function<Status()> saveReference{};
};
Status SaveEverything(ProgramData& data, const std::filesystem::path& folder, Progress& progress,
                      const std::function<Status()>& saveColorChart,
                      const SaveEverythingExtras& extras = {});

}  // namespace tessaro
