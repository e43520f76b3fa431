/*
 * Plans the print on paper: page orientation, scale and tiles, then the size and place of each
 * symbol. PlanPatternLayout works from the room each area offers, and PlanSymbols uses a scale to
 * put symbols at their spots, at an area's roomiest pixel or in a list. Both apply the same
 * smallest size and fill share, so their ideas of "no room" agree at equal scale, and a change to
 * one test must be matched in the other. Room in the geometry is in canvas pixels and becomes
 * millimetres when multiplied by the scale.
 */
#include "output/pattern_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaro {

namespace {

// The first entry of each table is also the fallback name, so the order matters; here and below it
// equals the default in PaperSettings.
constexpr std::array<std::pair<Paper, const char*>, 4> kPapers = {
    {{Paper::A4, "a4"}, {Paper::Letter, "letter"}, {Paper::A3, "a3"}, {Paper::A2, "a2"}}};
constexpr std::array<std::pair<PaperOrientation, const char*>, 3> kOrientations = {
    {{PaperOrientation::Auto, "auto"},
     {PaperOrientation::Portrait, "portrait"},
     {PaperOrientation::Landscape, "landscape"}}};
constexpr std::array<std::pair<PatternLabels, const char*>, 2> kLabels = {
    {{PatternLabels::Numbers, "numbers"}, {PatternLabels::Symbols, "symbols"}}};

template <typename Choice, std::size_t N>
std::optional<Choice> ChoiceNamed(const std::array<std::pair<Choice, const char*>, N>& choices,
                                  std::string_view name) {
  // The match is exact and case-sensitive: "a4" is found, "A4" gives nullopt.
  for (const auto& [choice, text] : choices) {
    if (name == text) return choice;
  }
  return std::nullopt;
}

// The choice's name; an unknown value has the first choice's.
template <typename Choice, std::size_t N>
const char* NameOfChoice(const std::array<std::pair<Choice, const char*>, N>& choices,
                         Choice choice) {
  for (const auto& [known, text] : choices) {
    if (known == choice) return text;
  }
  return choices.front().second;
}

// Also guards the index into SymbolBoxes, whose slots end at kSymbolCount.
bool HasSymbol(int paint) { return paint >= 1 && paint <= kSymbolCount; }

// The side of the square room a symbol needs at the smallest size.
double NeededRoomMm(SizeMm glyphBox) {
  // The inverse of FittingPoints at the smallest size: a box 0.25 mm wide at one point needs 0.25
  // * 4.5 / 0.8 = 1.41 mm.
  return std::max(glyphBox.width, glyphBox.height) * kSmallestSymbolPoints / kSymbolFill;
}

// The tiles needed along one side: one when the picture fits, else enough that each further
// tile adds the room less the overlap.
int TilesAlong(double pictureMm, double roomMm) {
  if (pictureMm <= roomMm + 1e-9) return 1;
  // With 190 mm of room, a 400 mm picture needs 1 + ceil(210 / 180) = 3 tiles. The 1e-9 keeps
  // rounding from adding a tile to an exact fit, such as 370 mm on two.
  return 1 + static_cast<int>(std::ceil((pictureMm - roomMm) / (roomMm - kTileOverlapMm) - 1e-9));
}

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) { return ChoiceNamed(kPapers, name); }
const char* PaperName(Paper paper) { return NameOfChoice(kPapers, paper); }

std::optional<PaperOrientation> OrientationNamed(std::string_view name) {
  return ChoiceNamed(kOrientations, name);
}
const char* OrientationName(PaperOrientation orientation) {
  return NameOfChoice(kOrientations, orientation);
}

std::optional<PatternLabels> PatternLabelsNamed(std::string_view name) {
  return ChoiceNamed(kLabels, name);
}
const char* PatternLabelsName(PatternLabels labels) { return NameOfChoice(kLabels, labels); }

SizeMm PaperSizeMm(Paper paper) {
  switch (paper) {
    case Paper::Letter: return {215.9, 279.4};
    case Paper::A3: return {297, 420};
    case Paper::A2: return {420, 594};
    // A4 shares the final return with values outside the enum.
    case Paper::A4: break;
  }
  return {210, 297};
}

double PictureTopMm() { return kPageMarginMm + kPageLabelMm; }

SizeMm PictureRoomMm(SizeMm page) {
  // A4 portrait leaves 190 x 270 mm.
  return {page.width - 2 * kPageMarginMm, page.height - PictureTopMm() - kPageMarginMm};
}

double FittingScale(int width, int height, SizeMm page) {
  const SizeMm room = PictureRoomMm(page);
  // The tighter direction decides; a width or height of 0 counts as 1 to avoid dividing by zero.
  return std::min(room.width / std::max(width, 1), room.height / std::max(height, 1));
}

PatternLayout PlanPatternLayout(const PatternGeometry& geometry, const PaperSettings& paper,
                                const SymbolBoxes& glyphs) {
  PatternLayout layout;
  const SizeMm portrait = PaperSizeMm(paper.paper);
  // Under Auto a square picture stays portrait, since only a strictly wider one turns the page.
  layout.landscape =
      paper.orientation == PaperOrientation::Landscape ||
      (paper.orientation == PaperOrientation::Auto && geometry.width > geometry.height);
  layout.page = layout.landscape ? SizeMm{portrait.height, portrait.width} : portrait;
  const SizeMm room = PictureRoomMm(layout.page);
  const double fitting = FittingScale(geometry.width, geometry.height, layout.page);

  // The scale each area needs so that its symbol fits at the smallest size where it has most room.
  std::vector<double> roomOfArea(geometry.areas.size(), -1);
  for (const SymbolSpot& spot : geometry.symbols) {
    // Areas skipped here keep -1 and stay out of the crowding count, unlike areas whose room is 0.
    if (!HasSymbol(spot.paint)) continue;
    double& areaRoom = roomOfArea[static_cast<std::size_t>(spot.area)];
    areaRoom = std::max({areaRoom, spot.room, geometry.areas[spot.area].bestRoom});
  }
  std::vector<double> needed;
  for (std::size_t a = 1; a < roomOfArea.size(); ++a) {
    if (roomOfArea[a] < 0) continue;
    const double need = NeededRoomMm(glyphs.box[geometry.areas[a].paint]);
    // An area without any room fits at no scale; infinity sorts it last, and the cap at
    // kLargestScale below keeps the result finite.
    needed.push_back(roomOfArea[a] > 0 ? need / roomOfArea[a]
                                       : std::numeric_limits<double>::infinity());
  }
  layout.scale = fitting;
  if (!needed.empty()) {
    // With 50 areas, 2 may stay crowded, so index is 47 and the third largest need sets the scale.
    // Below 20 areas none may, and the largest need decides.
    const std::size_t allowed = static_cast<std::size_t>(
        std::floor(kCrowdedShareAllowed * static_cast<double>(needed.size())));
    const std::size_t index = needed.size() - 1 - std::min(allowed, needed.size() - 1);
    std::nth_element(needed.begin(), needed.begin() + static_cast<std::ptrdiff_t>(index),
                     needed.end());
    const double wanted = needed[index];
    // The scale is only ever raised: a small picture whose fitting scale is already above
    // kLargestScale keeps it.
    if (wanted > fitting) layout.scale = std::max(fitting, std::min(wanted, kLargestScale));
  }

  const double widthMm = geometry.width * layout.scale;
  const double heightMm = geometry.height * layout.scale;
  layout.columns = TilesAlong(widthMm, room.width);
  layout.rows = TilesAlong(heightMm, room.height);
  if (layout.rows == 1 && layout.columns == 1) {
    // One page: the picture at the scale that fills it, centred on the page.
    layout.scale = fitting;
    PatternTile tile;
    tile.x1 = geometry.width;
    tile.y1 = geometry.height;
    // The fitting scale uses up one direction, so only the other has space to share out. A 100 x
    // 200 picture on A4 prints at 1.35, with its left edge at 10 + (190 - 135) / 2 = 37.5 mm.
    tile.leftMm = kPageMarginMm + (room.width - geometry.width * fitting) / 2;
    tile.topMm = PictureTopMm() + (room.height - geometry.height * fitting) / 2;
    layout.tiles.push_back(tile);
    return layout;
  }
  // The tiles that scale needs are filled: the scale grows until the picture fills them.
  const auto filling = [](int tiles, double roomMm, int pixels) {
    // Neighbours share one overlap, so three tiles with 190 mm of room cover 3 * 180 + 10 = 550
    // mm.
    return (tiles * (roomMm - kTileOverlapMm) + kTileOverlapMm) / pixels;
  };
  // The smallest value keeps the picture within the rows and columns already counted; the other
  // direction may end in a partly filled tile.
  layout.scale = std::min({filling(layout.columns, room.width, geometry.width),
                           filling(layout.rows, room.height, geometry.height), kLargestScale});
  // Tiles advance by less than they show. At scale 0.5 with 190 mm of room the step is 360 pixels
  // and a tile shows 380, so neighbours repeat 20.
  const double stepX = (room.width - kTileOverlapMm) / layout.scale;
  const double stepY = (room.height - kTileOverlapMm) / layout.scale;
  for (int row = 1; row <= layout.rows; ++row) {
    for (int column = 1; column <= layout.columns; ++column) {
      PatternTile tile;
      tile.row = row;
      tile.column = column;
      tile.x0 = (column - 1) * stepX;
      tile.y0 = (row - 1) * stepY;
      // The last tile stops at the picture's edge.
      tile.x1 = std::min<double>(geometry.width, tile.x0 + room.width / layout.scale);
      tile.y1 = std::min<double>(geometry.height, tile.y0 + room.height / layout.scale);
      tile.leftMm = kPageMarginMm;
      tile.topMm = PictureTopMm();
      layout.tiles.push_back(tile);
    }
  }
  return layout;
}

double FittingPoints(SizeMm glyphBox, double roomMm) {
  const double side = std::max(glyphBox.width, glyphBox.height);
  // A glyph without extent would divide by zero below; it counts as not fitting.
  if (side <= 0) return 0;
  // For a side of 0.25 mm, 2 mm of room gives 6.4 points, 5 mm is capped at 14, and 1 mm gives
  // 3.2, which is too small and returns 0.
  const double points = std::min(kLargestSymbolPoints, roomMm * kSymbolFill / side);
  return points >= kSmallestSymbolPoints ? points : 0;
}

SymbolPlan PlanSymbols(const PatternGeometry& geometry, double scale, const SymbolBoxes& glyphs) {
  SymbolPlan plan;
  std::vector<bool> labelled(geometry.areas.size(), false);
  std::vector<bool> seen(geometry.areas.size(), false);
  // This pass must finish before the next one, because any later spot may still label an area
  // whose first spot was too small.
  for (const SymbolSpot& spot : geometry.symbols) {
    const auto area = static_cast<std::size_t>(spot.area);
    if (!HasSymbol(spot.paint)) {
      // Counts areas, not spots: an area with three spots adds one.
      if (!seen[area]) ++plan.unlabelled;
      seen[area] = true;
      continue;
    }
    seen[area] = true;
    const double points = FittingPoints(glyphs.box[spot.paint], spot.room * scale);
    if (points > 0) {
      plan.placed.push_back({spot.area, spot.paint, spot.x, spot.y, points});
      labelled[area] = true;
      ++plan.atSpot;
    }
  }
  // Areas whose every spot was too small: their roomiest spot, or the list.
  std::vector<bool> handled(geometry.areas.size(), false);
  for (const SymbolSpot& spot : geometry.symbols) {
    const auto area = static_cast<std::size_t>(spot.area);
    if (!HasSymbol(spot.paint) || handled[area]) continue;
    if (labelled[area]) {
      // Repeats the first pass's test, so this counts exactly the spots it passed over in labelled
      // areas.
      if (FittingPoints(glyphs.box[spot.paint], spot.room * scale) == 0) ++plan.repeatsLeft;
      continue;
    }
    // One decision per area, so its remaining spots add neither a second moved symbol nor a second
    // list entry.
    handled[area] = true;
    const PatternArea& details = geometry.areas[area];
    const double points = FittingPoints(glyphs.box[spot.paint], details.bestRoom * scale);
    const PlacedSymbol symbol{spot.area, spot.paint, details.bestX, details.bestY, points};
    if (points > 0) {
      plan.placed.push_back(symbol);
      ++plan.movedToBest;
    } else {
      // A listed symbol has points 0, with the centre of the roomiest pixel as its place.
      plan.listed.push_back(symbol);
    }
  }
  return plan;
}

}  // namespace tessaro
