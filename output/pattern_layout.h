#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "output/pattern_geometry.h"
#include "program/symbol_shapes.h"

namespace tessaro {

// How the printed pattern is laid out on paper: the paper, the scale, the tiles, and where each
// area's symbol goes. Lengths on paper are in millimetres, places in the picture in canvas pixels.

enum class Paper { A4, Letter, A3, A2 };
enum class PaperOrientation { Auto, Portrait, Landscape };

// "a4", "letter", "a3", "a2"; "auto", "portrait", "landscape".
std::optional<Paper> PaperNamed(std::string_view name);
const char* PaperName(Paper paper);
std::optional<PaperOrientation> OrientationNamed(std::string_view name);
const char* OrientationName(PaperOrientation orientation);

// What labels each area on the printed drawing: its paint's number (1..50), which reads the same
// at every size, or its paint's symbol, as on the paint-by-symbol sheet.
enum class PatternLabels { Numbers, Symbols };

// "numbers", "symbols".
std::optional<PatternLabels> PatternLabelsNamed(std::string_view name);
const char* PatternLabelsName(PatternLabels labels);

struct PaperSettings {
  Paper paper = Paper::A4;
  PaperOrientation orientation = PaperOrientation::Auto;
  PatternLabels labels = PatternLabels::Numbers;
};

struct SizeMm {
  double width = 0;
  double height = 0;
};
// The paper's portrait size: A4 210 x 297, Letter 215.9 x 279.4, A3 297 x 420, A2 420 x 594.
SizeMm PaperSizeMm(Paper paper);

// The fixed measures of the print.
inline constexpr double kPageMarginMm = 10;
// Above the picture, the line that names the page.
inline constexpr double kPageLabelMm = 7;
// Neighbouring tiles both show this strip of the picture, so that they can be laid over each
// other and lined up.
inline constexpr double kTileOverlapMm = 10;
// Symbols are never printed smaller than this (a digit is then about 1.1 mm high) nor larger.
inline constexpr double kSmallestSymbolPoints = 4.5;
inline constexpr double kLargestSymbolPoints = 14;
// A symbol keeps this share of its room, so that it stays clear of the area's outline.
inline constexpr double kSymbolFill = 0.8;
// Tiling stops at this scale; a picture pixel is then 1 mm wide on paper (a Hard stipple 4 mm).
inline constexpr double kLargestScale = 1.0;
// The picture is tiled when at this scale more than this share of the areas with a symbol would
// have no room for one at the smallest size.
inline constexpr double kCrowdedShareAllowed = 0.05;

inline constexpr double kMmPerPoint = 25.4 / 72;

// The tight box of each paint's symbol character at one point, in millimetres; slot 0 unused.
struct SymbolBoxes {
  std::array<SizeMm, kSymbolCount + 1> box{};
};

// One page of the picture: the part of the picture it shows and where that part is printed.
struct PatternTile {
  int row = 1;  // from 1, top to bottom
  int column = 1;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas pixels shown: x0 <= x < x1, y0 <= y < y1
  double leftMm = 0, topMm = 0;           // where canvas point (x0, y0) lands on the page
};

struct PatternLayout {
  bool landscape = false;
  SizeMm page;       // as printed, after the orientation
  double scale = 0;  // millimetres per canvas pixel
  int rows = 1;      // tiles down and across
  int columns = 1;
  std::vector<PatternTile> tiles;  // row by row
};

// Where a tile's picture starts on the page, and how much room the picture has on a page.
double PictureTopMm();
SizeMm PictureRoomMm(SizeMm page);

// The scale that fits the whole picture on one page.
double FittingScale(int width, int height, SizeMm page);
// Chooses the page orientation (auto: the picture's own), then the scale: the fitting one, or,
// when too many areas would have no room for their symbol, the scale at which few enough lack it
// (at most kLargestScale), with the picture tiled across as many pages as that needs.
PatternLayout PlanPatternLayout(const PatternGeometry& geometry, const PaperSettings& paper,
                                const SymbolBoxes& glyphs);

// A symbol as printed: its paint's character centred on (x, y), in canvas pixels.
struct PlacedSymbol {
  std::int32_t area = 0;
  int paint = 0;
  double x = 0;
  double y = 0;
  double points = 0;  // font size
};

struct SymbolPlan {
  std::vector<PlacedSymbol> placed;
  // Areas with no room for their symbol at the smallest size anywhere: they are listed with the
  // symbol and the place of their roomiest spot.
  std::vector<PlacedSymbol> listed;
  int atSpot = 0;       // symbols printed where the numbering put them
  int movedToBest = 0;  // areas whose symbol moved to their roomiest spot
  int repeatsLeft = 0;  // further symbols of labelled areas with no room where they were put
  int unlabelled = 0;   // areas of paints beyond the symbols, left blank like on the sheet
};

// The largest font size at which a symbol fits a square room of roomMm, at most the largest size;
// 0 when it does not fit at the smallest size.
double FittingPoints(SizeMm glyphBox, double roomMm);

// For every symbol spot: printed there when it has room at the scale; an area none of whose spots
// has room gets one symbol at its roomiest spot, or, without room there either, is listed.
SymbolPlan PlanSymbols(const PatternGeometry& geometry, double scale, const SymbolBoxes& glyphs);

}  // namespace tessaro
