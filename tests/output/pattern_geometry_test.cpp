#include "output/pattern_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "output/area_labels.h"
#include "output/area_room.h"
#include "output/border_tracing.h"
#include "output/output_fixtures.h"
#include "output/reference_output.h"
#include "support/documented_values.h"

namespace tessaro {
namespace {

using testing::PictureData;
using testing::RandomPaintedPicture;
using testing::RecordPaint;

// A unit edge of the lattice: from (x, y) one step to the right, or one step down.
struct UnitEdge {
  int x = 0;
  int y = 0;
  bool across = true;
  auto operator<=>(const UnitEdge&) const = default;
};

// Labels written as text, one character per pixel and one string per row.
AreaLabels LabelsOf(const std::vector<std::string>& rows) {
  AreaLabels labels(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < labels.height(); ++y) {
    for (int x = 0; x < labels.width(); ++x) labels.at(x, y) = rows[y][x];
  }
  return labels;
}

// The edges that separate two pixels of different labels, or a pixel from the outside: the
// edges every border path together must cover, each once. label(x, y) is asked for canvas
// pixels only.
template <class Label>
std::map<UnitEdge, int> EdgesBetweenAreas(int width, int height, Label label) {
  const auto differ = [&](int x1, int y1, int x2, int y2) {
    const bool in1 = x1 >= 0 && y1 >= 0 && x1 < width && y1 < height;
    const bool in2 = x2 >= 0 && y2 >= 0 && x2 < width && y2 < height;
    if (in1 != in2) return true;
    return in1 && label(x1, y1) != label(x2, y2);
  };
  std::map<UnitEdge, int> edges;
  for (int y = 0; y <= height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (differ(x, y - 1, x, y)) edges[{x, y, true}] = 1;
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x <= width; ++x) {
      if (differ(x - 1, y, x, y)) edges[{x, y, false}] = 1;
    }
  }
  return edges;
}

// How many of the edges meet at each lattice point they touch.
std::map<std::pair<int, int>, int> Meetings(const std::map<UnitEdge, int>& edges) {
  std::map<std::pair<int, int>, int> count;
  for (const auto& [edge, n] : edges) {
    ++count[{edge.x, edge.y}];
    ++count[edge.across ? std::pair{edge.x + 1, edge.y} : std::pair{edge.x, edge.y + 1}];
  }
  return count;
}

// Adds the unit edges that path runs along to covered, segment by segment; every segment must
// run along the lattice.
void CountEdgesOf(const BorderPath& path, std::map<UnitEdge, int>& covered) {
  std::vector<LatticePoint> points = path.points;
  if (path.closed && !points.empty()) points.push_back(points.front());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const LatticePoint a = points[i];
    const LatticePoint b = points[i + 1];
    EXPECT_TRUE((a.x == b.x) != (a.y == b.y)) << "segment " << i;
    const int dx = (b.x > a.x) - (b.x < a.x);
    const int dy = (b.y > a.y) - (b.y < a.y);
    for (LatticePoint at = a; !(at == b); at = {at.x + dx, at.y + dy}) {
      const LatticePoint next{at.x + dx, at.y + dy};
      ++covered[{std::min(at.x, next.x), std::min(at.y, next.y), dy == 0}];
    }
  }
}

// Walks every path segment by segment, counting the unit edges it runs along, and checks that
// each kept point is needed: segments run along the lattice, and two in a row turn (at the
// start of a closed path, only where that start is no junction).
std::map<UnitEdge, int> EdgesOfPaths(const std::vector<BorderPath>& paths,
                                     const std::map<std::pair<int, int>, int>& meetings) {
  std::map<UnitEdge, int> covered;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    SCOPED_TRACE("path " + std::to_string(p));
    std::vector<LatticePoint> points = paths[p].points;
    EXPECT_GE(points.size(), paths[p].closed ? 4u : 2u);
    CountEdgesOf(paths[p], covered);
    if (paths[p].closed) points.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const LatticePoint a = points[i];
      const LatticePoint b = points[i + 1];
      if (i + 2 < points.size() || (paths[p].closed && meetings.at({a.x, a.y}) == 2)) {
        const LatticePoint c = i + 2 < points.size() ? points[i + 2] : points[1];
        const bool straight = (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
        EXPECT_FALSE(straight) << "point " << b.x << "," << b.y << " does not turn";
      }
    }
  }
  return covered;
}

// The paths cover exactly the borders, each edge once, and are joined as far as they can be:
// every lattice point a path runs through has only its two border edges, and an open path ends
// only where three or four meet.
void ExpectBordersTraced(const std::vector<BorderPath>& paths,
                         const std::map<UnitEdge, int>& expected) {
  const auto meetings = Meetings(expected);
  EXPECT_EQ(EdgesOfPaths(paths, meetings), expected);
  for (const BorderPath& path : paths) {
    if (path.points.empty()) continue;
    std::vector<LatticePoint> points = path.points;
    if (path.closed) points.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const LatticePoint a = points[i];
      const LatticePoint b = points[i + 1];
      const int dx = (b.x > a.x) - (b.x < a.x);
      const int dy = (b.y > a.y) - (b.y < a.y);
      for (LatticePoint at{a.x + dx, a.y + dy}; !(at == b); at = {at.x + dx, at.y + dy}) {
        EXPECT_EQ(meetings.at({at.x, at.y}), 2) << "runs through " << at.x << "," << at.y;
      }
      if (i > 0) {
        EXPECT_EQ(meetings.at({a.x, a.y}), 2) << "turns at " << a.x << "," << a.y;
      }
    }
    if (!path.closed) {
      EXPECT_GE(meetings.at({path.points.front().x, path.points.front().y}), 3);
      EXPECT_GE(meetings.at({path.points.back().x, path.points.back().y}), 3);
    }
  }
}

void ExpectBordersOf(const std::vector<std::string>& rows) {
  const AreaLabels labels = LabelsOf(rows);
  ExpectBordersTraced(
      TraceBorders(labels),
      EdgesBetweenAreas(labels.width(), labels.height(), [&](int x, int y) { return rows[y][x]; }));
}

std::vector<LatticePoint> Points(std::initializer_list<std::pair<int, int>> points) {
  std::vector<LatticePoint> result;
  for (const auto& [x, y] : points) result.push_back({x, y});
  return result;
}

TEST(TraceBorders, SplitsTwoAreasSideBySideIntoTheSharedBorderAndTheFrameOnEachSide) {
  const std::vector<std::string> rows = {"AABB", "AABB"};
  const std::vector<BorderPath> paths = TraceBorders(LabelsOf(rows));
  ExpectBordersOf(rows);
  // The shared border meets the frame at (2, 0) and (2, 2): three paths between the two points.
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0].points, Points({{2, 0}, {4, 0}, {4, 2}, {2, 2}}));
  EXPECT_EQ(paths[1].points, Points({{2, 0}, {2, 2}}));
  EXPECT_EQ(paths[2].points, Points({{2, 0}, {0, 0}, {0, 2}, {2, 2}}));
  for (const BorderPath& path : paths) EXPECT_FALSE(path.closed);
}

TEST(TraceBorders, OutlinesAnEnclosedAreaAndTheFrameByClosedRingsOfTheirCorners) {
  const std::vector<std::string> rows = {"AAAAA", "ABBBA", "ABBBA", "AAAAA"};
  const std::vector<BorderPath> paths = TraceBorders(LabelsOf(rows));
  ExpectBordersOf(rows);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_TRUE(paths[0].closed);
  EXPECT_EQ(paths[0].points, Points({{0, 0}, {5, 0}, {5, 4}, {0, 4}}));
  EXPECT_TRUE(paths[1].closed);
  EXPECT_EQ(paths[1].points, Points({{1, 1}, {4, 1}, {4, 3}, {1, 3}}));
}

TEST(TraceBorders, EndsPathsWhereFourAreasMeetAtACorner) {
  const std::vector<std::string> rows = {"AABB", "AABB", "BBAA", "BBAA"};
  const std::vector<BorderPath> paths = TraceBorders(LabelsOf(rows));
  ExpectBordersOf(rows);
  // Four spokes from the crossing at (2, 2) to the frame, and the frame in four pieces.
  EXPECT_EQ(paths.size(), 8u);
  const int fromCrossing = static_cast<
      int>(std::count_if(paths.begin(), paths.end(), [](const BorderPath& path) {
    return path.points.front() == LatticePoint{2, 2} || path.points.back() == LatticePoint{2, 2};
  }));
  EXPECT_EQ(fromCrossing, 4);
}

TEST(TraceBorders, KeepsEveryCornerOfAnLShapedArea) {
  const std::vector<std::string> rows = {"ABBB", "ABBB", "AAAA"};
  const std::vector<BorderPath> paths = TraceBorders(LabelsOf(rows));
  ExpectBordersOf(rows);
  // The L's inner border runs from the frame at (1, 0) down to (1, 2) and right to (4, 2).
  const auto inner = std::find_if(paths.begin(), paths.end(), [](const BorderPath& path) {
    return path.points == Points({{1, 0}, {1, 2}, {4, 2}});
  });
  EXPECT_NE(inner, paths.end());
  EXPECT_EQ(paths.size(), 3u);
}

TEST(TraceBorders, TracesTheSmallestPicturesAndLabelsThatMeetOnlyAtCorners) {
  for (const std::vector<std::string>& rows :
       std::vector<std::vector<std::string>>{{"A"},
                                             {"AB"},
                                             {"A", "B", "A"},
                                             {"ABA"},
                                             {"AB", "BA"},
                                             {"AAA", "ABA", "AAA"},
                                             {"ABA", "BAB", "ABA"},
                                             {"AAAA", "ABCA", "ACBA", "AAAA"}}) {
    SCOPED_TRACE(rows.front());
    ExpectBordersOf(rows);
  }
}

TEST(TraceBorders, CoversEveryBorderOnceOnRandomLabels) {
  std::mt19937 random(18);
  for (int round = 0; round < 60; ++round) {
    const int width = std::uniform_int_distribution<int>(1, 24)(random);
    const int height = std::uniform_int_distribution<int>(1, 24)(random);
    const int kinds = std::uniform_int_distribution<int>(1, 4)(random);
    std::vector<std::string> rows(height, std::string(width, 'A'));
    // Mostly runs of one label, so that long borders, rings and junctions all occur.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool keep = (x > 0 || y > 0) && std::uniform_int_distribution<int>(0, 3)(random) > 0;
        rows[y][x] = keep ? (x > 0 && (y == 0 || random() % 2) ? rows[y][x - 1] : rows[y - 1][x])
                          : static_cast<char>('A' + random() % kinds);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectBordersOf(rows);
  }
}

// The unit edges of all paths, each counted as often as the paths run along it.
std::map<UnitEdge, int> EdgesAlong(const std::vector<BorderPath>& paths) {
  std::map<UnitEdge, int> covered;
  for (const BorderPath& path : paths) CountEdgesOf(path, covered);
  return covered;
}

TEST(JoinBorders, JoinsPathsThatMeetEndToEndAndKeepsRingsAsTheyAre) {
  // Four arms of a cross meet at (2, 2), given each way round; a ring lies apart; two paths
  // meet end to end at (8, 3) and run on to the cross's right arm.
  const BorderPath ring{Points({{10, 10}, {12, 10}, {12, 12}, {10, 12}}), true};
  const std::vector<BorderPath> borders = {{Points({{2, 0}, {2, 2}}), false},
                                           {Points({{4, 2}, {2, 2}}), false},
                                           ring,
                                           {Points({{2, 2}, {2, 4}}), false},
                                           {Points({{0, 2}, {2, 2}}), false},
                                           {Points({{8, 3}, {8, 2}, {4, 2}}), false},
                                           {Points({{8, 6}, {8, 3}}), false}};
  const std::vector<BorderPath> strokes = JoinBorders(borders);
  EXPECT_EQ(EdgesAlong(strokes), EdgesAlong(borders));
  // The cross's four arms make two strokes, and the one through the right arm goes on along
  // both other paths to (8, 6): two strokes and the ring.
  ASSERT_EQ(strokes.size(), 3u);
  const auto ringStroke = std::find_if(strokes.begin(), strokes.end(),
                                       [](const BorderPath& stroke) { return stroke.closed; });
  ASSERT_NE(ringStroke, strokes.end());
  EXPECT_EQ(ringStroke->points, ring.points);
  for (const BorderPath& stroke : strokes) {
    if (stroke.closed) continue;
    // No stroke repeats a point where two paths were joined.
    for (std::size_t i = 0; i + 1 < stroke.points.size(); ++i) {
      EXPECT_FALSE(stroke.points[i] == stroke.points[i + 1]);
    }
  }
}

TEST(JoinBorders, CoversEveryTracedBorderOnceInFewerStrokesOnRandomLabels) {
  std::mt19937 random(1818);
  std::size_t borders = 0, strokes = 0;
  for (int round = 0; round < 40; ++round) {
    const int width = std::uniform_int_distribution<int>(1, 30)(random);
    const int height = std::uniform_int_distribution<int>(1, 30)(random);
    const AreaLabels labels = [&] {
      AreaLabels made(width, height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) made.at(x, y) = static_cast<int>(random() % 3);
      }
      return made;
    }();
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<BorderPath> traced = TraceBorders(labels);
    const std::vector<BorderPath> joined = JoinBorders(traced);
    EXPECT_EQ(EdgesAlong(joined), EdgesAlong(traced));
    EXPECT_LE(joined.size(), traced.size());
    borders += traced.size();
    strokes += joined.size();
  }
  // Scattered labels meet at many junctions: most paths are joined to others.
  EXPECT_LT(strokes * 2, borders);
}

// The chessboard distance from pixel (x, y) to the nearest pixel of another label or outside
// the canvas, by looking at every pixel.
int ReachByEveryPixel(const std::vector<std::string>& rows, int x, int y) {
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  int nearest = std::min({x + 1, y + 1, width - x, height - y});
  for (int qy = 0; qy < height; ++qy) {
    for (int qx = 0; qx < width; ++qx) {
      if (rows[qy][qx] != rows[y][x])
        nearest = std::min(nearest, std::max(std::abs(qx - x), std::abs(qy - y)));
    }
  }
  return nearest;
}

// The room of label at point (px, py): twice the L-infinity distance to the nearest pixel square
// of another label or outside the canvas, by looking at every pixel of a wide margin around it.
double RoomByEveryPixel(const std::vector<std::string>& rows, char label, double px, double py) {
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  double nearest = 1e9;
  for (int qy = -2; qy < height + 2; ++qy) {
    for (int qx = -2; qx < width + 2; ++qx) {
      const bool inside = qx >= 0 && qy >= 0 && qx < width && qy < height;
      if (inside && rows[qy][qx] == label) continue;
      const double gx = std::max({0.0, qx - px, px - (qx + 1)});
      const double gy = std::max({0.0, qy - py, py - (qy + 1)});
      nearest = std::min(nearest, std::max(gx, gy));
    }
  }
  return 2 * nearest;
}

struct RoomCase {
  double x, y;
  double room;
};

TEST(AreaRoom, GivesTheSideOfTheLargestSquareOfTheAreaCentredOnAPoint) {
  const std::vector<std::string> rows = {"AAAB", "AAAA", "AAAA", "AAAA"};
  const AreaLabels labels = LabelsOf(rows);
  const AreaRoom room(labels);
  const RoomCase cases[] = {
      {1.5, 2.5, 3},    // a pixel centre two pixels from the frame and from B
      {0.5, 0.5, 1},    // a corner pixel's centre
      {2.0, 2.0, 2},    // a lattice point: one pixel to B's corner and to the frame
      {1.5, 1.5, 3},    // B lies diagonally at two pixels, so does the frame
      {2.5, 0.5, 1},    // next to B and the frame
      {2.9, 0.5, 0.2},  // a tenth of a pixel from B
      {3.0, 0.5, 0},    // on B's edge
      {3.5, 0.5, 0},    // on B
      {2.0, 3.75, 0.5}  // a quarter pixel above the frame
  };
  for (const RoomCase& c : cases) {
    EXPECT_DOUBLE_EQ(room.roomAt('A', std::lround(c.x * 20), std::lround(c.y * 20), 20), c.room)
        << c.x << "," << c.y;
  }
  EXPECT_EQ(room.reach(1, 2), 2);
  EXPECT_EQ(room.reach(3, 0), 1);
  EXPECT_DOUBLE_EQ(room.roomAt('B', 70, 10, 20), 1);  // B's centre: one pixel
}

TEST(AreaRoom, AgreesWithALookAtEveryPixelOnRandomLabels) {
  std::mt19937 random(6);
  for (int round = 0; round < 40; ++round) {
    const int width = std::uniform_int_distribution<int>(1, 16)(random);
    const int height = std::uniform_int_distribution<int>(1, 16)(random);
    std::vector<std::string> rows(height, std::string(width, 'A'));
    const int blobs = std::uniform_int_distribution<int>(0, 4)(random);
    for (int b = 0; b < blobs; ++b) {
      const int x = std::uniform_int_distribution<int>(0, width - 1)(random);
      const int y = std::uniform_int_distribution<int>(0, height - 1)(random);
      const int w = std::uniform_int_distribution<int>(1, 6)(random);
      const int h = std::uniform_int_distribution<int>(1, 6)(random);
      for (int yy = y; yy < std::min(height, y + h); ++yy) {
        for (int xx = x; xx < std::min(width, x + w); ++xx) rows[yy][xx] = 'B' + b % 2;
      }
    }
    const AreaLabels labels = LabelsOf(rows);
    const AreaRoom room(labels);
    SCOPED_TRACE("round " + std::to_string(round));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int reach = ReachByEveryPixel(rows, x, y);
        ASSERT_EQ(room.reach(x, y), reach) << x << "," << y;
        EXPECT_DOUBLE_EQ(room.roomAt(rows[y][x], 2 * x + 1, 2 * y + 1, 2), 2 * reach - 1);
      }
    }
    // Points at sixths of a pixel, as symbol centres on a sheet of scale 3 lie.
    for (int n = 0; n < 60; ++n) {
      const int nx = std::uniform_int_distribution<int>(0, 6 * width)(random);
      const int ny = std::uniform_int_distribution<int>(0, 6 * height)(random);
      const char label = 'A' + static_cast<char>(random() % 3);
      const int px = std::min(nx / 6, width - 1);
      const int py = std::min(ny / 6, height - 1);
      const bool onOwnPixel = nx < 6 * width && ny < 6 * height && rows[py][px] == label;
      const double expected = onOwnPixel ? RoomByEveryPixel(rows, label, nx / 6.0, ny / 6.0) : 0;
      EXPECT_NEAR(room.roomAt(label, nx, ny, 6), expected, 1e-12) << nx << "/6," << ny << "/6";
    }
  }
}

// A Hard picture of 8 x 6 stipples (32 x 24 pixels), recorded as the painting records: every
// pixel from column and row 1 to the last but one holds paint 1, unless a test paints more.
ProgramData HardPicture() {
  ProgramData data = PictureData(4, 8, 6, 3);
  RecordPaint(data, 1, 1, data.WorkWidth, data.WorkHeight, 1);
  return data;
}

const PatternArea& AreaOfPaint(const PatternGeometry& geometry, int paint) {
  const auto found = std::find_if(geometry.areas.begin() + 1, geometry.areas.end(),
                                  [paint](const PatternArea& area) { return area.paint == paint; });
  EXPECT_NE(found, geometry.areas.end());
  return *found;
}

TEST(TracePatternGeometry, FindsTheAreasTheirPixelsAndBestSpotsAndLeavesThePictureAlone) {
  ProgramData data = HardPicture();
  RecordPaint(data, 10, 5, 17, 10, 2);  // 7 x 5 pixels inside paint 1
  const ProgramData before = data;
  SilentProgress progress;
  const PatternGeometry geometry = TracePatternGeometry(data, progress);

  EXPECT_TRUE(data.WorkFrame == before.WorkFrame);
  EXPECT_TRUE(data.PixelPaintMap == before.PixelPaintMap);
  EXPECT_EQ(geometry.width, 32);
  EXPECT_EQ(geometry.height, 24);
  ASSERT_EQ(geometry.areas.size(), 3u);
  const PatternArea& inner = AreaOfPaint(geometry, 2);
  EXPECT_EQ(inner.pixels, 35);
  EXPECT_EQ(AreaOfPaint(geometry, 1).pixels, 31 * 23 - 35);
  // The middle row's pixels 12..14 lie three pixels from paint 1 above and below; the first wins.
  EXPECT_DOUBLE_EQ(inner.bestX, 12.5);
  EXPECT_DOUBLE_EQ(inner.bestY, 7.5);
  EXPECT_DOUBLE_EQ(inner.bestRoom, 5);

  // Borders: the frame, the unpainted first column and row, and the ring around paint 2.
  const auto label = [&](int x, int y) {
    if (x == 0 || y == 0) return 0;
    return x >= 10 && x < 17 && y >= 5 && y < 10 ? 2 : 1;
  };
  ExpectBordersTraced(geometry.borders, EdgesBetweenAreas(32, 24, label));
  const auto ring = std::find_if(geometry.borders.begin(), geometry.borders.end(),
                                 [](const BorderPath& path) { return path.closed; });
  ASSERT_NE(ring, geometry.borders.end());
  EXPECT_EQ(ring->points, Points({{10, 5}, {17, 5}, {17, 10}, {10, 10}}));
}

TEST(TracePatternGeometry, GivesNoPictureNothingAndAnUnpaintedPictureItsFrame) {
  ProgramData none;
  SilentProgress progress;
  const PatternGeometry empty = TracePatternGeometry(none, progress);
  EXPECT_EQ(empty.areas.size(), 1u);
  EXPECT_TRUE(empty.borders.empty());
  EXPECT_TRUE(empty.symbols.empty());

  ProgramData unpainted = PictureData(6, 3, 2, 2);
  const PatternGeometry frame = TracePatternGeometry(unpainted, progress);
  EXPECT_EQ(frame.areas.size(), 1u);
  ASSERT_EQ(frame.borders.size(), 1u);
  EXPECT_TRUE(frame.borders[0].closed);
  EXPECT_EQ(frame.borders[0].points, Points({{0, 0}, {18, 0}, {18, 12}, {0, 12}}));
}

TEST(TracePatternGeometry, CentresASymbolOnItsShapeOnTheSheet) {
  ProgramData data = HardPicture();
  RecordPaint(data, 10, 5, 17, 10, 2);
  SilentProgress progress;
  const PatternGeometry geometry = TracePatternGeometry(data, progress);
  const auto spot = std::find_if(geometry.symbols.begin(), geometry.symbols.end(),
                                 [](const SymbolSpot& s) { return s.paint == 2; });
  ASSERT_NE(spot, geometry.symbols.end());
  EXPECT_EQ(geometry.areas[static_cast<std::size_t>(spot->area)].paint, 2);
  // The first pixel to join the area is (11, 5), nearest to the stipple of centre (11, 7); the
  // anchor lies (1, 2) above and left of it, at (10, 5), scaled by 4. The test shape of paint 2
  // spans x -2..2 and y -3..1: its box's centre lies (0.5, -0.5) sheet pixels from the anchor.
  EXPECT_DOUBLE_EQ(spot->x, (4 * 10 + 0.5) / 4);
  EXPECT_DOUBLE_EQ(spot->y, (4 * 5 - 0.5) / 4);
  // 10.125, 4.875: a pixel square of paint 1 lies 0.125 below (row 4 ends at 5).
  EXPECT_DOUBLE_EQ(spot->room, 0);
}

// Re-stamps every symbol spot's shape where its centre says and compares with the symbols of a
// sheet numbered by the literal reference: the same symbol pixels, wherever no border dot lies.
void ExpectSymbolsOfTheSheet(ProgramData picture) {
  const int scale = documented::LevelOfSize(picture.StippleSize).outputScale;
  ProgramData traced = picture;
  SilentProgress silent;
  const PatternGeometry geometry = TracePatternGeometry(traced, silent);

  cDIBSection sheet = reference::WhiteSheet(picture);
  reference::Numbering numbering(picture, sheet, silent);
  numbering.SetupCellNumbers();

  cDIBSection stamped = reference::WhiteSheet(picture);
  std::int32_t previousArea = 0;
  for (const SymbolSpot& spot : geometry.symbols) {
    ASSERT_GE(spot.area, previousArea);  // area by area, in the numbering's order
    previousArea = spot.area;
    ASSERT_LT(static_cast<std::size_t>(spot.area), geometry.areas.size());
    EXPECT_EQ(geometry.areas[static_cast<std::size_t>(spot.area)].paint, spot.paint);
    const auto& points = picture.symbols.SymbolTable[spot.paint].points;
    int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const SymbolPoint& point : points) {
      left = std::min(left, point.x);
      right = std::max(right, point.x);
      top = std::min(top, point.y);
      bottom = std::max(bottom, point.y);
    }
    const double anchorX = spot.x * scale - (left + right + 1) / 2.0;
    const double anchorY = spot.y * scale - (top + bottom + 1) / 2.0;
    ASSERT_DOUBLE_EQ(anchorX, std::round(anchorX));
    ASSERT_DOUBLE_EQ(anchorY, std::round(anchorY));
    for (const SymbolPoint& point : points) {
      stamped.setPixel(static_cast<int>(anchorX) + point.x, static_cast<int>(anchorY) + point.y,
                       picture.SymbolColor);
    }
    // The area's own pixels around the centre hold at least the spot's room.
    EXPECT_LE(spot.room, geometry.areas[static_cast<std::size_t>(spot.area)].bestRoom + 1);
  }
  int different = 0;
  int symbolPixels = 0;
  for (int y = 0; y < sheet.Height(); ++y) {
    for (int x = 0; x < sheet.Width(); ++x) {
      if (sheet.pixel(x, y) == picture.SheetLineColor) continue;
      symbolPixels += sheet.pixel(x, y) == picture.SymbolColor;
      different += (sheet.pixel(x, y) == picture.SymbolColor) !=
                   (stamped.pixel(x, y) == picture.SymbolColor);
    }
  }
  EXPECT_GT(symbolPixels, 0);
  EXPECT_EQ(different, 0);
}

class PatternGeometryOnRandomPictures : public ::testing::TestWithParam<int> {};

TEST_P(PatternGeometryOnRandomPictures, PlacesTheSheetsSymbols) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSymbolsOfTheSheet(RandomPaintedPicture(seed, GetParam(), 6 + 3 * seed, 5 + 2 * seed,
                                                 2 + static_cast<int>(seed) % 4));
  }
}

TEST_P(PatternGeometryOnRandomPictures, OutlinesTheReferenceNumberingsAreasOnceEach) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ProgramData picture = RandomPaintedPicture(seed, GetParam(), 6 + 3 * seed, 5 + 2 * seed,
                                               2 + static_cast<int>(seed) % 4);
    ProgramData traced = picture;
    SilentProgress silent;
    const PatternGeometry geometry = TracePatternGeometry(traced, silent);
    cDIBSection sheet = reference::WhiteSheet(picture);
    reference::Numbering numbering(picture, sheet, silent);
    numbering.SetupCellNumbers();
    const auto label = [&](int x, int y) {
      const CellMark& mark = numbering.PixelMarks(x, y);
      return mark.Marked ? mark.Cell : 0;
    };
    ExpectBordersTraced(geometry.borders,
                        EdgesBetweenAreas(geometry.width, geometry.height, label));
    EXPECT_EQ(geometry.areas.size(), static_cast<std::size_t>(numbering.CellCounter));
  }
}

// The room of every symbol spot and the best spot of every area, against a look at every pixel
// of the reference numbering's areas.
TEST_P(PatternGeometryOnRandomPictures, MeasuresTheRoomOfTheReferenceNumberingsAreas) {
  for (unsigned seed = 5; seed <= 7; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ProgramData picture = RandomPaintedPicture(seed, GetParam(), 3 + seed, 2 + seed, 3);
    ProgramData traced = picture;
    SilentProgress silent;
    const PatternGeometry geometry = TracePatternGeometry(traced, silent);
    cDIBSection sheet = reference::WhiteSheet(picture);
    reference::Numbering numbering(picture, sheet, silent);
    numbering.SetupCellNumbers();
    const int width = geometry.width;
    const int height = geometry.height;
    const auto area = [&](int x, int y) {
      const CellMark& mark = numbering.PixelMarks(x, y);
      return mark.Marked ? mark.Cell : 0;
    };
    // Twice the L-infinity distance from (px, py) to the nearest pixel square of another area.
    const auto roomOf = [&](std::int32_t own, double px, double py) {
      const int x = static_cast<int>(std::floor(px));
      const int y = static_cast<int>(std::floor(py));
      if (x < 0 || y < 0 || x >= width || y >= height || area(x, y) != own) return 0.0;
      double nearest = std::min({px, width - px, py, height - py});
      // Pixels farther away than the outside cannot be nearer.
      const int reach = static_cast<int>(nearest) + 1;
      for (int qy = std::max(0, y - reach); qy < std::min(height, y + reach + 1); ++qy) {
        for (int qx = std::max(0, x - reach); qx < std::min(width, x + reach + 1); ++qx) {
          if (area(qx, qy) == own) continue;
          const double gx = std::max({0.0, qx - px, px - (qx + 1)});
          const double gy = std::max({0.0, qy - py, py - (qy + 1)});
          nearest = std::min(nearest, std::max(gx, gy));
        }
      }
      return 2 * nearest;
    };
    for (const SymbolSpot& spot : geometry.symbols) {
      EXPECT_NEAR(spot.room, roomOf(spot.area, spot.x, spot.y), 1e-9) << spot.x << "," << spot.y;
    }
    std::vector<PatternArea> best(geometry.areas.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::int32_t own = area(x, y);
        if (own == 0) continue;
        const double room = roomOf(own, x + 0.5, y + 0.5);
        PatternArea& b = best[static_cast<std::size_t>(own)];
        ++b.pixels;
        if (room > b.bestRoom) b = {0, b.pixels, x + 0.5, y + 0.5, room};
      }
    }
    for (std::size_t a = 1; a < best.size(); ++a) {
      SCOPED_TRACE("area " + std::to_string(a));
      EXPECT_EQ(geometry.areas[a].pixels, best[a].pixels);
      EXPECT_DOUBLE_EQ(geometry.areas[a].bestX, best[a].bestX);
      EXPECT_DOUBLE_EQ(geometry.areas[a].bestY, best[a].bestY);
      EXPECT_DOUBLE_EQ(geometry.areas[a].bestRoom, best[a].bestRoom);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StippleSizes, PatternGeometryOnRandomPictures, ::testing::Values(4, 6, 8));

}  // namespace
}  // namespace tessaro
