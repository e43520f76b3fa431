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
struct BorderPath {
  std::vector<LatticePoint> points;
  bool closed = false;
};

// Where the numbering puts one symbol of an area, and how much room it has there.
struct SymbolSpot {
  std::int32_t area = 0;  // 1 .. areaCount
  int paint = 0;          // palette index 1..50: its symbol is PaintSymbolChars[paint]
  double x = 0;           // centre of the symbol in canvas pixel units (0..width)
  double y = 0;
  // Side, in canvas pixels, of the largest axis-aligned square centred on (x, y) that holds only
  // pixels of this area.
  double room = 0;
};

struct PatternArea {
  int paint = 0;
  std::int32_t pixels = 0;
  // The pixel of the area with the most room (the largest square of the area's own pixels
  // centred there) and that room, for symbols that do not fit where the numbering put them.
  double bestX = 0, bestY = 0, bestRoom = 0;
};

struct PatternGeometry {
  int width = 0;  // canvas pixels
  int height = 0;
  std::vector<PatternArea> areas;   // slot 0 unused; areas 1 .. areas.size() - 1, numbering order
  std::vector<BorderPath> borders;  // each pixel edge between two areas exactly once;
                                    // the picture's outer frame included
  std::vector<SymbolSpot> symbols;  // in the order the numbering places them
};

// Numbers the painted picture's areas exactly as the paint-by-symbol sheet does (same areas,
// same symbol positions) and traces their borders. Leaves data's canvas and results as found.
PatternGeometry TracePatternGeometry(ProgramData& data, Progress& progress);

}  // namespace tessaro
