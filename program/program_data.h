#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program/canvas.h"
#include "program/cells.h"
#include "program/color.h"
#include "program/grid.h"
#include "program/level.h"
#include "program/paint_record.h"
#include "program/picture_format.h"
#include "program/program_folder.h"
#include "program/symbol_shapes.h"

namespace tessaro {

// One stipple of the stipple picture.
struct StippleCell {
  std::int16_t Paint = 0;  // index into PaintColors; 0 = none
  std::int16_t X = 0;      // centre pixel on the work canvas
  std::int16_t Y = 0;
  std::int32_t Cell = 0;  // area number written by the paint run
  bool operator==(const StippleCell&) const = default;
};

enum class SampleMethod { Averaging, Sampling };

// How a stipple colour is matched to a paint and the palette reduced: by RGB distance and paint
// use (the default), or by CIEDE2000 in CIELAB with the reduction that raises the colour error
// least.
enum class MatchMode { Rgb, Perceptual };

// Stipple size of a difficulty: Easy 8, Medium 6, Hard 4.
int StippleSizeOf(Difficulty difficulty);
// The word that names the difficulty in stipple file names; "Difficult" also when none is chosen.
const char* StippleFileWord(Difficulty difficulty);
// The stipple file of a photo at a difficulty: "<photo name>-<word>.stp" in Saved Stipples.
std::filesystem::path StippleFilePath(const ProgramFolder& folder, const std::string& photoName,
                                      Difficulty difficulty);

// A conversion whose final paints were held to the symbols there are, because MaxFinalColors (a
// template of more paints raises it) would have kept more paints than have a symbol.
struct SymbolLimit {
  int paletteCount = 0;  // the paints the conversion matched the photo to
  int matchedCount = 0;  // the paints its stipples were matched to, before the reduction
  int finalCount = 0;    // the paints it reduced them to: one per symbol
  bool applied() const { return finalCount > 0; }
  bool operator==(const SymbolLimit&) const = default;
};

// The pixel-level record of the paint run: the paint last recorded at a work-canvas pixel.
using PaintMap = Grid<std::int16_t>;

// Everything the windows share: one instance, owned by the main window and passed by
// reference. Arrays keep slot 0 unused so that the algorithms count from 1.
struct ProgramData {
  ProgramFolder folder;

  // Catalogue and paint sets.
  Palette MasterColors;
  std::vector<PaintSet> PaintSets = std::vector<PaintSet>(1);
  int PaintSetCount() const { return static_cast<int>(PaintSets.size()) - 1; }
  bool UseTemplateMode = false;
  std::string CurrentTemplateName;
  // The Paint Shop's template entry clicked last, selected again when it opens in template mode.
  std::string LastTemplateName;

  // Palettes.
  Palette PaintColors;
  Palette StipplePaints;

  // The stipple picture and the paint run's records.
  Grid<StippleCell> StippleGrid;
  int GridColumns = 0;
  int GridRows = 0;
  Grid<CellMark> CellGrid;
  std::vector<CellRecord> CellList = std::vector<CellRecord>(1);
  std::int32_t CellTotal = 0;
  PaintMap PixelPaintMap;
  std::vector<std::int32_t> ColorCounts;

  // Settings chosen in the menus.
  Difficulty checkedDifficulty = Difficulty::Easy;
  int StippleSize = 8;
  int HalfStippleSize = 4;
  int MaxFinalColors = 50;
  // The Final Paints menu item that carries the check mark: 16, 32, 40, 50, or 0 for none.
  // MaxFinalColors differs from it after a template of more paints set the count.
  int checkedFinalPaints = 50;
  SampleMethod sampleMethod = SampleMethod::Averaging;
  // "Merge Areas Smaller Than": before painting, groups of fewer stipples of one paint take a
  // neighbouring paint; 0 is off.
  int minimumArea = 0;
  MatchMode matchMode = MatchMode::Rgb;
  // "Mix From My Paints": 0 is off; 2 or 3 let a conversion also match the photo to mixes of
  // that many of the owned paints (the palette it starts from), which implies the perceptual
  // match.
  int mixPaints = 0;
  // The format every output picture is written in.
  PictureFormat pictureFormat = PictureFormat::Bmp;

  // The photo.
  std::string PhotoFileName;
  std::string PicturesFolder;
  std::string PhotoPath;
  std::string PhotoName;
  bool PhotoLoaded = false;
  std::int32_t BmpWidth = 0;
  std::int32_t BmpHeight = 0;
  bool PictureIsLandscape = false;
  // The photo's proportion in whole window units (its size divided by 15, rounded).
  std::int32_t AspectWidth = 0;
  std::int32_t AspectHeight = 0;
  std::int32_t WorkWidth = 0;
  std::int32_t WorkHeight = 0;
  bool ConversionDone = false;
  bool KeepAllPaints = false;
  // Set by the last conversion when it held the final paints to the symbols; empty otherwise.
  SymbolLimit paintsLimitedToSymbols;

  // Output drawing.
  PaintSymbols symbols;
  ColorValue CanvasBorderColor = RGB(0, 255, 0);
  ColorValue SheetLineColor = RGB(0, 0, 0);
  ColorValue SymbolColor = RGB(125, 125, 125);
  int AutoCleanThreshold = 8;
  // The touch-up editor's picked paint and its colour, kept from one opening to the next.
  int SelectedPaint = 0;
  ColorValue SelectedColor = 0;

  // The main window's canvases.
  Canvas WorkFrame;     // the work picture: photo, stipples, painting
  Canvas StippleFrame;  // a held copy of the stipple picture
  Canvas BackFrame;
  Canvas CaptureFrame;  // the loaded photo, or the start-up picture

  // Path of the stipple file of the current photo and difficulty.
  std::string stippleFilePath() const;
};

}  // namespace tessaro
