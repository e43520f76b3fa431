#pragma once
#include <cstdint>
#include <vector>

#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// A point on the pixel lattice of the work canvas: (x, y) is the top-left corner of canvas pixel
// (x, y); the canvas spans 0..width x 0..height.
struct LatticePoint {
  int x = 0;
  int y = 0;
  bool operator==(const LatticePoint&) const = default;
};

// One border run: a polyline along pixel edges that separates two areas (or an area from the
// outside of the picture), with only its corner points kept (consecutive segments turn).
// Closed when it returns to its first point.
//
// An open path runs between two lattice points where three or four border edges meet; both ends
// are in points. A closed path lists each of its corners once and does not repeat its first
// point: its last segment runs from the last point back to the first. A ring that meets no other
// border starts at its top-left corner and runs right first; a closed path that leaves and comes
// back to a junction starts there, which may then be a point where it runs straight on.
struct BorderPath {
  std::vector<LatticePoint> points;
  bool closed = false;
};

// Where the numbering puts one symbol of an area, and how much room it has there.
struct SymbolSpot {
  std::int32_t area = 0;  // 1 .. areaCount
  int paint = 0;          // palette index 1..50: its symbol is PaintSymbolChars[paint]
  // Centre of the symbol in canvas pixel units (0..width): the centre of the box around the
  // pixels of its shape on the sheet, divided by the sheet's scale (a sheet pixel spans 1 / scale
  // of a canvas pixel), so that text drawn there covers the place of the sheet's shape.
  double x = 0;
  double y = 0;
  // Side, in canvas pixels, of the largest axis-aligned square centred on (x, y) that holds only
  // pixels of this area: twice the L-infinity distance from (x, y) to the nearest pixel square
  // of another area or outside the canvas. 0 when (x, y) lies on a pixel of another area or on
  // its edge. Exact: the centre is a multiple of 1 / (2 * scale).
  double room = 0;
};

struct PatternArea {
  int paint = 0;
  std::int32_t pixels = 0;  // the area's pixels on the canvas
  // The pixel of the area with the most room (the largest square of the area's own pixels
  // centred there) and that room, for symbols that do not fit where the numbering put them.
  // (bestX, bestY) is that pixel's centre, (x + 0.5, y + 0.5); among pixels of equal room the
  // first in row-major order. A pixel whose nearest pixel of another area (or outside the
  // canvas) lies r pixels away in the larger of the two directions has room 2r - 1: 1 beside
  // another area, 3 with all eight neighbours in the area. All 0 for an area without pixels on
  // the canvas.
  double bestX = 0, bestY = 0, bestRoom = 0;
};

struct PatternGeometry {
  int width = 0;  // canvas pixels
  int height = 0;
  std::vector<PatternArea> areas;  // slot 0 unused; areas 1 .. areas.size() - 1, numbering order
  // Each pixel edge between two areas exactly once; the picture's outer frame included. Pixels
  // that join no area (the unpainted first column and row, pixels of no paint) count as one
  // more area, so their edges towards the areas are borders too.
  std::vector<BorderPath> borders;
  std::vector<SymbolSpot> symbols;  // in the order the numbering places them
  // The reach of every canvas pixel, row by row (see AreaRoom): the pixel's centre has a square
  // of 2 * reach - 1 pixels of its own area around it. Empty when the room was not measured.
  std::vector<std::int32_t> reach;
};

// Numbers the painted picture's areas exactly as the paint-by-symbol sheet does (same areas,
// same symbol positions) and traces their borders. Leaves data's canvas and results as found.
// The numbering shows its captions through progress, as for the sheet; two worker threads trace
// the borders and measure the room meanwhile.
PatternGeometry TracePatternGeometry(ProgramData& data, Progress& progress);

// The borders as strokes for drawing: open paths that meet end to end are joined into one
// polyline (at a junction it may run straight on, or go on from one of the paths' ends back out
// along another), closed ones are kept as they are. Each border edge is in exactly one stroke, so
// a drawing holds fewer separate paths and no end point twice.
std::vector<BorderPath> JoinBorders(const std::vector<BorderPath>& borders);

}  // namespace tessaro
