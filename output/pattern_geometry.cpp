#include "output/pattern_geometry.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>

#include "output/area_borders.h"
#include "output/area_labels.h"
#include "output/area_room.h"
#include "output/border_tracing.h"
#include "output/cell_numbering.h"
#include "output/output_pictures.h"

namespace tessaro {

namespace {

// The paint of every canvas pixel as the numbering sees it: the recorded paint from column and
// row 1 on, 0 for the first column and row and for a paint outside the palette, which join no
// area.
//
// These labels give the same borders and the same room as the areas themselves, so they can be
// worked on while the numbering runs. Two pixels side by side belong to one area exactly when
// they have one paint (the flood joins every such neighbour on the canvas). Pixels of one paint
// and different areas meet at most at a corner, and then the two pixels beside that corner are
// of other paints: a pixel with a neighbour of another area has a neighbour of another paint,
// and a pixel of another area at the corner of a square of the area is never nearer than those
// two.
AreaLabels PaintLabels(const ProgramData& data) {
  const int width = data.WorkFrame.width();
  const int height = data.WorkFrame.height();
  const int paintCount = data.PaintColors.count();
  const PaintMap& recorded = data.PixelPaintMap;
  AreaLabels labels(width, height);
  for (int y = 1; y < height; ++y) {
    std::int32_t* label = labels.row(y) + 1;
    for (int x = 1; x < width; ++x) {
      const int paint = recorded.contains(x, y) ? recorded(x, y) : 0;
      label[x] = paint >= 1 && paint <= paintCount ? paint : 0;
    }
  }
  return labels;
}

// The area of canvas pixel (x, y) in the numbering, 0 for none.
std::int32_t AreaAt(const CellNumbering& numbering, int x, int y) {
  const CellMark& mark = numbering.PixelMarks()(x, y);
  return mark.Marked ? mark.Cell : 0;
}

// Each area's paint, number of canvas pixels and the pixel with the largest reach, the first in
// row-major order among equals. The numbering's grid reaches one column and row beyond the
// canvas; an area there has its paint but no pixels.
std::vector<PatternArea> DescribeAreas(const CellNumbering& numbering, const AreaRoom& room,
                                       int width, int height) {
  std::vector<PatternArea> areas(static_cast<std::size_t>(numbering.CellCounter()));
  std::vector<int> bestReach(areas.size(), 0);
  const int stride = numbering.PixelWidth() + 1;
  const CellMark* const marks = numbering.PixelMarks().data();
  const std::int16_t* const paints = numbering.PixelGrid().data();
  for (int y = 1; y <= numbering.PixelHeight(); ++y) {
    const CellMark* mark = marks + static_cast<std::ptrdiff_t>(y) * stride;
    const std::int16_t* paint = paints + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 1; x <= numbering.PixelWidth(); ++x) {
      if (!mark[x].Marked) continue;
      const auto number = static_cast<std::size_t>(mark[x].Cell);
      PatternArea& area = areas[number];
      area.paint = paint[x];
      if (x >= width || y >= height) continue;
      ++area.pixels;
      const int reach = room.reach(x, y);
      if (reach <= bestReach[number]) continue;
      bestReach[number] = reach;
      area.bestX = x + 0.5;
      area.bestY = y + 0.5;
      area.bestRoom = 2 * reach - 1;
    }
  }
  return areas;
}

// The symbols as the sheet shows them: each centred on its shape's box on the sheet, a sheet
// pixel spanning 1 / scale of a canvas pixel, with the room its area leaves there.
std::vector<SymbolSpot> SpotSymbols(const std::vector<PlacedSymbol>& placed,
                                    const PaintSymbols& symbols, int scale,
                                    const CellNumbering& numbering, const AreaLabels& labels,
                                    const AreaRoom& room) {
  std::vector<SymbolSpot> spots;
  spots.reserve(placed.size());
  // Coordinates in halves of a sheet pixel: the box of a shape's pixels minX..maxX has its
  // centre at (minX + maxX + 1) / 2 sheet pixels from the reference point.
  const int denominator = 2 * scale;
  for (const PlacedSymbol& symbol : placed) {
    const auto& points = symbols.SymbolTable[static_cast<std::size_t>(symbol.paint)].points;
    const auto [left, right] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const std::int64_t nx = std::int64_t{denominator} * symbol.x + left->x + right->x + 1;
    const std::int64_t ny = std::int64_t{denominator} * symbol.y + top->y + bottom->y + 1;
    SymbolSpot spot;
    spot.area = symbol.area;
    spot.paint = symbol.paint;
    spot.x = static_cast<double>(nx) / denominator;
    spot.y = static_cast<double>(ny) / denominator;
    // On a pixel of another area of the same paint there is no room either.
    const int px = static_cast<int>(std::floor(spot.x));
    const int py = static_cast<int>(std::floor(spot.y));
    if (labels.onCanvas(px, py) && AreaAt(numbering, px, py) == symbol.area) {
      spot.room = room.roomAt(symbol.paint, nx, ny, denominator);
    }
    spots.push_back(spot);
  }
  return spots;
}

std::vector<std::int32_t> ReachOfPixels(const AreaRoom& room, int width, int height) {
  std::vector<std::int32_t> reach;
  reach.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) reach.push_back(room.reach(x, y));
  }
  return reach;
}

}  // namespace

PatternGeometry TracePatternGeometry(ProgramData& data, Progress& progress) {
  PatternGeometry geometry;
  geometry.width = data.WorkFrame.width();
  geometry.height = data.WorkFrame.height();
  // The recorded paints' borders and room on two workers while this thread numbers the areas.
  AreaLabels labels(0, 0);
  std::optional<AreaRoom> room;
  auto measured = std::async(std::launch::async, [&] {
    labels = PaintLabels(data);
    auto traced = std::async(std::launch::async, [&labels] { return TraceBorders(labels); });
    room.emplace(labels);
    return traced.get();
  });

  const int scale = OutputScaleOf(data.StippleSize);
  std::vector<PlacedSymbol> placed;
  CellNumbering numbering(data, {placed, scale}, progress);
  numbering.SetupCellNumbers();

  geometry.borders = measured.get();
  auto spotted = std::async(std::launch::async, [&] {
    return SpotSymbols(placed, data.symbols, scale, numbering, labels, *room);
  });
  geometry.areas = DescribeAreas(numbering, *room, geometry.width, geometry.height);
  geometry.symbols = spotted.get();
  geometry.reach = ReachOfPixels(*room, geometry.width, geometry.height);
  progress.tick();
  return geometry;
}

std::vector<BorderPath> JoinBorders(const std::vector<BorderPath>& borders) {
  const auto key = [](LatticePoint point) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.x)) << 32) |
           static_cast<std::uint32_t>(point.y);
  };
  // The ends of the open paths, by lattice point: (point, path) in order, so that the paths
  // ending at one point are side by side; first[k] is the first one not yet used at entry k's
  // point.
  std::vector<std::pair<std::uint64_t, std::size_t>> ends;
  for (std::size_t i = 0; i < borders.size(); ++i) {
    if (borders[i].closed || borders[i].points.empty()) continue;
    ends.emplace_back(key(borders[i].points.front()), i);
    ends.emplace_back(key(borders[i].points.back()), i);
  }
  std::sort(ends.begin(), ends.end());
  std::vector<std::size_t> first(ends.size());
  for (std::size_t k = 0; k < ends.size(); ++k) first[k] = k;
  std::vector<bool> used(borders.size(), false);
  // An unused open path that ends at point, or none.
  const auto nextAt = [&](LatticePoint point) -> const BorderPath* {
    const std::uint64_t at = key(point);
    const auto group = std::lower_bound(ends.begin(), ends.end(), std::pair{at, std::size_t{0}});
    if (group == ends.end() || group->first != at) return nullptr;
    std::size_t& k = first[static_cast<std::size_t>(group - ends.begin())];
    while (k < ends.size() && ends[k].first == at && used[ends[k].second]) ++k;
    if (k == ends.size() || ends[k].first != at) return nullptr;
    used[ends[k].second] = true;
    return &borders[ends[k].second];
  };
  std::vector<BorderPath> strokes;
  strokes.reserve(borders.size());
  for (std::size_t i = 0; i < borders.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    if (borders[i].closed || borders[i].points.size() < 2) {
      strokes.push_back(borders[i]);
      continue;
    }
    std::vector<LatticePoint> points = borders[i].points;
    // On from the end while another path ends there, each one turned to start where the last
    // one stopped; then the same from the first path's start.
    for (int side = 0; side < 2; ++side) {
      while (const BorderPath* next = nextAt(points.back())) {
        if (next->points.front() == points.back()) {
          points.insert(points.end(), next->points.begin() + 1, next->points.end());
        } else {
          points.insert(points.end(), next->points.rbegin() + 1, next->points.rend());
        }
      }
      std::reverse(points.begin(), points.end());
    }
    strokes.push_back({std::move(points), false});
  }
  return strokes;
}

}  // namespace tessaro
