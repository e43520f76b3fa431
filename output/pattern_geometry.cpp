#include "output/pattern_geometry.h"

#include <algorithm>

#include "output/area_borders.h"
#include "output/area_labels.h"
#include "output/area_room.h"
#include "output/border_tracing.h"
#include "output/cell_numbering.h"
#include "output/output_pictures.h"

namespace tessaro {

namespace {

// The areas of the canvas pixels as the numbering found them, 0 where a pixel joined none, and
// each area's paint and number of canvas pixels. The numbering's grid reaches one column and row
// beyond the canvas; an area there has its paint but no pixels.
AreaLabels LabelAreas(const CellNumbering& numbering, int width, int height,
                      std::vector<PatternArea>& areas) {
  AreaLabels labels(width, height);
  areas.assign(static_cast<std::size_t>(numbering.CellCounter()), PatternArea{});
  const Grid<CellMark>& marks = numbering.PixelMarks();
  const Grid<std::int16_t>& paints = numbering.PixelGrid();
  for (int y = 1; y <= numbering.PixelHeight(); ++y) {
    for (int x = 1; x <= numbering.PixelWidth(); ++x) {
      const CellMark& mark = marks(x, y);
      if (!mark.Marked) continue;
      PatternArea& area = areas[static_cast<std::size_t>(mark.Cell)];
      area.paint = paints(x, y);
      if (x < width && y < height) {
        labels.at(x, y) = mark.Cell;
        ++area.pixels;
      }
    }
  }
  return labels;
}

// Each area's pixel with the largest reach, the first in row-major order among equals.
void FindBestSpots(const AreaLabels& labels, const AreaRoom& room,
                   std::vector<PatternArea>& areas) {
  std::vector<int> bestReach(areas.size(), 0);
  for (int y = 0; y < labels.height(); ++y) {
    for (int x = 0; x < labels.width(); ++x) {
      const std::int32_t area = labels.at(x, y);
      if (area <= 0) continue;
      const int reach = room.reach(x, y);
      int& best = bestReach[static_cast<std::size_t>(area)];
      if (reach <= best) continue;
      best = reach;
      PatternArea& spot = areas[static_cast<std::size_t>(area)];
      spot.bestX = x + 0.5;
      spot.bestY = y + 0.5;
      spot.bestRoom = 2 * reach - 1;
    }
  }
}

// The symbols as the sheet shows them: each centred on its shape's box on the sheet, a sheet
// pixel spanning 1 / scale of a canvas pixel, with the room its area leaves there.
std::vector<SymbolSpot> SpotSymbols(const std::vector<PlacedSymbol>& placed,
                                    const PaintSymbols& symbols, int scale, const AreaRoom& room) {
  std::vector<SymbolSpot> spots;
  spots.reserve(placed.size());
  // Coordinates in halves of a sheet pixel: the box of a shape's pixels minX..maxX has its
  // centre at (minX + maxX + 1) / 2 sheet pixels from the reference point.
  const std::int64_t denominator = 2 * scale;
  for (const PlacedSymbol& symbol : placed) {
    const auto& points = symbols.SymbolTable[static_cast<std::size_t>(symbol.paint)].points;
    const auto [left, right] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const std::int64_t nx = denominator * symbol.x + left->x + right->x + 1;
    const std::int64_t ny = denominator * symbol.y + top->y + bottom->y + 1;
    SymbolSpot spot;
    spot.area = symbol.area;
    spot.paint = symbol.paint;
    spot.x = static_cast<double>(nx) / static_cast<double>(denominator);
    spot.y = static_cast<double>(ny) / static_cast<double>(denominator);
    spot.room = room.roomAt(symbol.area, nx, ny, denominator);
    spots.push_back(spot);
  }
  return spots;
}

}  // namespace

PatternGeometry TracePatternGeometry(ProgramData& data, Progress& progress) {
  const int scale = OutputScaleOf(data.StippleSize);
  std::vector<PlacedSymbol> placed;
  CellNumbering numbering(data, {placed, scale}, progress, false);
  numbering.SetupCellNumbers();

  PatternGeometry geometry;
  geometry.width = data.WorkFrame.width();
  geometry.height = data.WorkFrame.height();
  const AreaLabels labels = LabelAreas(numbering, geometry.width, geometry.height, geometry.areas);
  progress.tick();
  geometry.borders = TraceBorders(labels);
  progress.tick();
  const AreaRoom room(labels);
  FindBestSpots(labels, room, geometry.areas);
  geometry.symbols = SpotSymbols(placed, data.symbols, scale, room);
  progress.tick();
  return geometry;
}

}  // namespace tessaro
