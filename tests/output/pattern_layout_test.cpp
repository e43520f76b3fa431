// How the printed pattern is laid out: paper names, orientation, the scale, the tiles and where
// each area's symbol goes. The measures are worked out by hand from the print's fixed values:
// 10 mm margins, a 7 mm label line, 10 mm overlap, symbols of 4.5 to 14 pt using 80 % of their
// room, at most 5 % of the areas without room before the picture is tiled.
#include "output/pattern_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro {
namespace {

TEST(PatternLayout, NamesPapersAndOrientationsAsTheCommandLineDoes) {
  const std::pair<const char*, Paper> papers[] = {
      {"a4", Paper::A4}, {"letter", Paper::Letter}, {"a3", Paper::A3}, {"a2", Paper::A2}};
  for (const auto& [name, paper] : papers) {
    EXPECT_EQ(PaperNamed(name), paper) << name;
    EXPECT_STREQ(PaperName(paper), name);
  }
  const std::pair<const char*, PaperOrientation> orientations[] = {
      {"auto", PaperOrientation::Auto},
      {"portrait", PaperOrientation::Portrait},
      {"landscape", PaperOrientation::Landscape}};
  for (const auto& [name, orientation] : orientations) {
    EXPECT_EQ(OrientationNamed(name), orientation) << name;
    EXPECT_STREQ(OrientationName(orientation), name);
  }
  for (const char* bad : {"A4", "a5", "", "legal", "a4 "}) EXPECT_FALSE(PaperNamed(bad)) << bad;
  for (const char* bad : {"Auto", "upright", ""}) EXPECT_FALSE(OrientationNamed(bad)) << bad;
}

// A picture of width x height pixels in square areas of side pixels, one symbol in the middle
// of each, every symbol with room side.
PatternGeometry Squares(int width, int height, int side) {
  PatternGeometry g;
  g.width = width;
  g.height = height;
  g.areas.resize(1);
  for (int y = 0; y < height; y += side) {
    for (int x = 0; x < width; x += side) {
      const double cx = x + side / 2.0, cy = y + side / 2.0;
      g.areas.push_back({1, side * side, cx, cy, static_cast<double>(side)});
      g.symbols.push_back(
          {static_cast<std::int32_t>(g.areas.size() - 1), 1, cx, cy, static_cast<double>(side)});
    }
  }
  return g;
}

// Every symbol 0.25 mm wide and 0.2 mm high at one point: it needs a room of
// 0.25 x 4.5 / 0.8 = 1.40625 mm at the smallest size.
SymbolBoxes EvenBoxes() {
  SymbolBoxes boxes;
  for (auto& box : boxes.box) box = {0.25, 0.2};
  return boxes;
}

struct OrientationCase {
  PaperOrientation orientation;
  int width, height;
  bool landscape;
};

TEST(PatternLayout, AutoTakesThePicturesOrientation) {
  const OrientationCase cases[] = {
      {PaperOrientation::Auto, 60, 40, true},      {PaperOrientation::Auto, 40, 60, false},
      {PaperOrientation::Auto, 50, 50, false},     {PaperOrientation::Portrait, 60, 40, false},
      {PaperOrientation::Landscape, 40, 60, true},
  };
  for (const OrientationCase& c : cases) {
    const PatternLayout layout =
        PlanPatternLayout(Squares(c.width, c.height, 10), {Paper::A3, c.orientation}, EvenBoxes());
    EXPECT_EQ(layout.landscape, c.landscape) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(layout.page.width, c.landscape ? 420 : 297);
    EXPECT_DOUBLE_EQ(layout.page.height, c.landscape ? 297 : 420);
  }
}

TEST(PatternLayout, ARoomyPictureFillsOnePageCentred) {
  // 60 x 40 pixels on landscape A4: 277 x 183 mm of room, so 183 / 40 = 4.575 mm a pixel; the
  // 274.5 mm wide picture leaves 1.25 mm on either side.
  const PatternLayout layout = PlanPatternLayout(Squares(60, 40, 20), {}, EvenBoxes());
  EXPECT_DOUBLE_EQ(layout.scale, 4.575);
  ASSERT_EQ(layout.tiles.size(), 1u);
  const PatternTile& tile = layout.tiles[0];
  EXPECT_DOUBLE_EQ(tile.x1, 60);
  EXPECT_DOUBLE_EQ(tile.y1, 40);
  EXPECT_DOUBLE_EQ(tile.leftMm, 11.25);
  EXPECT_DOUBLE_EQ(tile.topMm, 17);
}

TEST(PatternLayout, ACrowdedPictureIsTiledWithOverlapAndFillsItsTiles) {
  // 960 x 640 in areas of 4 pixels: one page gives min(277 / 960, 183 / 640) = 0.2859 mm a pixel,
  // 1.14 mm a symbol; each needs 1.40625 / 4 = 0.3516 mm a pixel: 337.5 x 225 mm, so 2 x 2 pages
  // (each further page adds 277 - 10 or 183 - 10 mm). Filled: min((2 x 267 + 10) / 960,
  // (2 x 173 + 10) / 640) = 0.55625 mm a pixel.
  const PatternLayout layout = PlanPatternLayout(Squares(960, 640, 4), {}, EvenBoxes());
  EXPECT_TRUE(layout.landscape);
  EXPECT_EQ(layout.rows, 2);
  EXPECT_EQ(layout.columns, 2);
  EXPECT_DOUBLE_EQ(layout.scale, 0.55625);
  ASSERT_EQ(layout.tiles.size(), 4u);
  // A tile shows 277 / 0.55625 = 497.98 pixels across and 183 / 0.55625 = 328.99 down; the next
  // one starts 10 mm = 17.98 pixels before that ends.
  const PatternTile& topRight = layout.tiles[1];
  EXPECT_EQ(topRight.row, 1);
  EXPECT_EQ(topRight.column, 2);
  EXPECT_NEAR(topRight.x0, 480, 1e-9);
  EXPECT_DOUBLE_EQ(topRight.x1, 960);
  EXPECT_NEAR(layout.tiles[0].x1, 497.98, 0.01);
  const PatternTile& bottomLeft = layout.tiles[2];
  EXPECT_NEAR(bottomLeft.y0, 311.01, 0.01);
  EXPECT_DOUBLE_EQ(bottomLeft.y1, 640);
  for (const PatternTile& tile : layout.tiles) {
    EXPECT_DOUBLE_EQ(tile.leftMm, 10);
    EXPECT_DOUBLE_EQ(tile.topMm, 17);
  }
}

TEST(PatternLayout, TilingStopsAtOneMillimetreAPixel) {
  // Symbols with room at no scale up to the limit: 1 mm a pixel, 480 x 320 mm, which takes
  // 1 + ceil((480 - 277) / 267) = 2 pages across and 1 + ceil((320 - 183) / 173) = 2 down;
  // filling them would take more than the limit.
  const PatternLayout layout = PlanPatternLayout(Squares(480, 320, 1), {}, EvenBoxes());
  EXPECT_DOUBLE_EQ(layout.scale, 1.0);
  EXPECT_EQ(layout.columns, 2);
  EXPECT_EQ(layout.rows, 2);
  EXPECT_EQ(layout.tiles.size(), 4u);
}

struct TilingCase {
  bool across;   // the picture's length runs across the page, else down it
  int length;    // pixels, at 1 mm a pixel
  int expected;  // tiles along it
};

TEST(PatternLayout, EachFurtherTileAddsItsRoomLessTheOverlap) {
  // Symbols with room at no scale: the picture prints at 1 mm a pixel. Landscape A4 leaves
  // 277 mm across and 183 mm down; with the 10 mm overlap n tiles cover n x 277 - (n - 1) x 10
  // mm across (277, 544, 811) and n x 183 - (n - 1) x 10 down (183, 356, 529).
  const TilingCase cases[] = {
      {true, 277, 1},  {true, 278, 2},  {true, 544, 2},  {true, 545, 3},  {true, 550, 3},
      {true, 811, 3},  {true, 812, 4},  {false, 183, 1}, {false, 184, 2}, {false, 356, 2},
      {false, 357, 3}, {false, 529, 3}, {false, 530, 4},
  };
  constexpr int kOtherSide = 10;
  for (const TilingCase& c : cases) {
    const int width = c.across ? c.length : kOtherSide;
    const int height = c.across ? kOtherSide : c.length;
    const PatternLayout layout = PlanPatternLayout(
        Squares(width, height, 1), {Paper::A4, PaperOrientation::Landscape}, EvenBoxes());
    const std::string name = std::to_string(width) + " x " + std::to_string(height);
    EXPECT_EQ(c.across ? layout.columns : layout.rows, c.expected) << name;
    EXPECT_EQ(c.across ? layout.rows : layout.columns, 1) << name;
    // The tiles hold the picture at 1 mm a pixel, the last one reaching its end.
    EXPECT_DOUBLE_EQ(layout.scale, 1.0) << name;
    EXPECT_EQ(layout.tiles.size(), static_cast<std::size_t>(c.expected)) << name;
    if (layout.tiles.empty()) continue;
    EXPECT_DOUBLE_EQ(c.across ? layout.tiles.back().x1 : layout.tiles.back().y1, c.length) << name;
  }
}

TEST(PatternLayout, SymbolsTakeTheLargestSizeTheirRoomAllows) {
  const SizeMm box{0.25, 0.3};  // at one point
  EXPECT_DOUBLE_EQ(FittingPoints(box, 2.0), 2.0 * 0.8 / 0.3);
  EXPECT_DOUBLE_EQ(FittingPoints(box, 20.0), 14);
  EXPECT_DOUBLE_EQ(FittingPoints(box, 0.3 * 4.5 / 0.8), 4.5);
  EXPECT_DOUBLE_EQ(FittingPoints(box, 1.0), 0);
}

TEST(PatternLayout, SymbolsWithoutRoomMoveToTheirAreasRoomiestSpotOrAreListed) {
  PatternGeometry g;
  g.width = g.height = 100;
  // 1: roomy where the numbering put it. 2: cramped there, roomy at its best spot. 3: no room
  // anywhere. 4: two spots, the second cramped. 5: a paint beyond the symbols.
  g.areas = {{},
             {1, 400, 10, 10, 20},
             {2, 400, 30, 30, 20},
             {3, 5, 50, 50, 1},
             {4, 900, 70, 70, 30},
             {51, 400, 90, 90, 20}};
  g.symbols = {{1, 1, 10, 10, 20}, {2, 2, 25, 31, 1}, {3, 3, 50, 51, 1},
               {4, 4, 70, 70, 30}, {4, 4, 80, 60, 1}, {5, 51, 90, 90, 20}};
  // At 1 mm a pixel, with symbols 0.25 mm wide at a point: 20 pixels give 14 points, 1 pixel
  // 3.2 points, too small.
  const SymbolPlan plan = PlanSymbols(g, 1.0, EvenBoxes());
  ASSERT_EQ(plan.placed.size(), 3u);
  EXPECT_EQ(plan.atSpot, 2);
  EXPECT_EQ(plan.movedToBest, 1);
  EXPECT_EQ(plan.repeatsLeft, 1);
  EXPECT_EQ(plan.unlabelled, 1);
  const auto placed = [&](std::int32_t area) {
    for (const PlacedSymbol& s : plan.placed) {
      if (s.area == area) return s;
    }
    return PlacedSymbol{};
  };
  EXPECT_DOUBLE_EQ(placed(1).x, 10);
  EXPECT_DOUBLE_EQ(placed(1).points, 14);
  EXPECT_DOUBLE_EQ(placed(2).x, 30);  // its best spot, not 25
  EXPECT_DOUBLE_EQ(placed(2).y, 30);
  EXPECT_DOUBLE_EQ(placed(4).x, 70);
  ASSERT_EQ(plan.listed.size(), 1u);
  EXPECT_EQ(plan.listed[0].area, 3);
  EXPECT_DOUBLE_EQ(plan.listed[0].x, 50);
  EXPECT_DOUBLE_EQ(plan.listed[0].y, 50);
}

}  // namespace
}  // namespace tessaro
