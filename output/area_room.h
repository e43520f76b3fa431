#pragma once

#include <cstdint>
#include <vector>

#include "output/area_labels.h"

namespace tessaro {

// How much room the areas leave around a point, the areas being the pixels of one label. The room
// at a point (x, y) of the canvas, in canvas pixel units, for an area is the side of the largest
// axis-aligned square centred on (x, y) whose inside meets only pixels of that area: twice the
// chessboard (L-infinity) distance from the point to the nearest pixel square of another area or
// outside the canvas. A pixel's square is closed, so the room is 0 on a pixel of another area and
// on the edge of one.
//
// At the centre of a pixel that lies at reach r (the chessboard distance, counted in pixels, to
// the nearest pixel of another area or outside the canvas, at least 1) the room is 2r - 1: one
// pixel for a pixel next to another area, three for one with its eight neighbours in its area.
class AreaRoom {
 public:
  // The reach of every canvas pixel, exact, in time linear in the pixels. Keeps a reference to
  // the labels, which must outlive it.
  explicit AreaRoom(const AreaLabels& labels);
  explicit AreaRoom(AreaLabels&&) = delete;

  // The reach of canvas pixel (x, y).
  int reach(int x, int y) const { return reach_[index(x, y)]; }
  // The room of area at the point (nx / denominator, ny / denominator), exact for points given as
  // such fractions of a pixel.
  double roomAt(std::int32_t area, std::int64_t nx, std::int64_t ny,
                std::int64_t denominator) const;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(labels_.width() + 2) +
           static_cast<std::size_t>(x + 1);
  }

  // Farther than any pixel of a canvas can be from its edge.
  static constexpr std::int32_t kFar = 1 << 30;

  const AreaLabels& labels_;
  // Per pixel -1..width x -1..height, like the labels; beyond the canvas a reach no pixel takes.
  std::vector<std::int32_t> reach_;
};

}  // namespace tessaro
