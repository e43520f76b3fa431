#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/dib_section.h"
#include "output/area_borders.h"
#include "program/cells.h"
#include "program/grid.h"
#include "program/program_data.h"
#include "program/progress.h"

namespace tessaro {

// The number of area pixels between two symbols of one area: 600, 800 or 1000 at stipple size
// 8, 6 or 4.
int NumberSpacing(int stippleSize);

// How far a symbol's anchor lies left of and above its stipple's centre: (1, 2) at stipple size
// 4, (2, 3) at 6 and 8.
AnchorOffset SymbolAnchorOffset(int stippleSize);

// The symbol anchor of canvas pixel (x, y): the centre, less the anchor offset, of the stipple
// nearest to the pixel in each axis, ties to the later stipple, so that a pixel on the first
// column or row of a stipple's block belongs to that stipple. Needs a grid of at least one
// stipple whose centres lie on the regular pitch.
GridPoint FindNearestStipple(const ProgramData& data, int x, int y);

// Stamps the symbol shape of paint into the picture with its reference point at
// (scale * x, scale * y): the anchor is scaled, the shape is not.
void Number2CDIB(const PaintSymbols& symbols, cDIBSection& image, int paint, int scale,
                 ColorValue color, int x, int y);

// The pixel-level areas of the painted picture. Each area is flooded 4-connected from the paint
// recorded per pixel in PixelPaintMap; the flood places its paint's symbol on the sheet every
// NumberSpacing pixels and marks a line dot on the sheet at every pixel of another paint it meets.
// The work canvas is left alone: ShowNumberedAreas draws the outlined areas on it afterwards.
class CellNumbering {
 public:
  CellNumbering(const ProgramData& data, const OutputTarget& sheet, Progress& progress);

  // The whole numbering, paint by paint in increasing index.
  void SetupCellNumbers();

  // The threads that number the paints when the sheet is kept as marks: each numbers a run of
  // paints into marks of its own, laid over each other in the paints' order afterwards, so that the
  // result is the same for any number. 0, the default, takes as many as the processor has, up to a
  // few; other sheets are numbered on this thread.
  void setThreads(int threads) { threads_ = threads; }
  // Whether PixelMarks() records the area of every pixel (the default). The sheet needs only the
  // marks it is given; without the per-pixel record the numbering neither clears nor writes it.
  void setPixelMarksKept(bool kept) { pixelMarksKept_ = kept; }

  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  const Grid<std::int16_t>& PixelGrid() const { return pixelGrid_; }
  const Grid<CellMark>& PixelMarks() const { return pixelMarks_; }
  // The number the next area found would get; the areas found are 1 .. CellCounter() - 1.
  std::int32_t CellCounter() const { return cellCounter_; }
  // The first pixel of every area, the one its flood started from, by index in the pixel grids
  // (stride PixelWidth + 1), area 1 first.
  const std::vector<std::size_t>& AreaSeeds() const { return areaSeeds_; }

 private:
  // The pixels 1..PixelWidth x 1..PixelHeight sorted by paint, keeping row-major order within a
  // paint, so that finding the seeds of one paint visits only that paint's pixels: first the
  // recorded paints copied into PixelGrid while counted, for where each paint's pixels start,
  // then the pixels of a run of paints firstPaint .. endPaint - 1 put in their place (runs of
  // different paints at the same time).
  // earlierMarked, when given, is the flood state of the run: the pixels of the paints before
  // firstPaint are marked in it in the same pass.
  void copyAndCountPaints();
  void placePixelsByPaint(int firstPaint, int endPaint, std::uint8_t* earlierMarked = nullptr);
  // What the floods of a run of paints work with: the sheet they mark, the work list and, per
  // pixel by grid index, kQueued while on the work list and kMarked once in an area; the flood's
  // tests read this one byte instead of the marks.
  struct Flood {
    OutputTarget sheet;
    std::vector<std::uint8_t>& state;
    std::vector<std::size_t>& seeds;  // of the areas found, in their order
    std::vector<GridPoint> workList;  // first in, first out
    bool ticks;                       // whether each area found ticks the progress
  };
  static constexpr std::uint8_t kQueued = 1;
  static constexpr std::uint8_t kMarked = 2;

  // The paints one after the other on this thread.
  void numberOnThisThread();
  // Runs of paints on threads of their own, then laid together.
  void numberOnThreads(int threads);
  // Finds and processes every area of one paint, seeds in row-major order, numbering them from
  // counter on.
  void ReMarkCells(Flood& flood, int paint, std::int32_t& counter);
  // Floods the area of the seed (x, y), already numbered and marked, breadth first: a neighbour
  // joins the work list unless it is listed already or marked.
  void MarkOneNumber(Flood& flood, int x, int y, int paint, std::int32_t area);

  const ProgramData& data_;
  OutputTarget sheet_;
  Progress& progress_;
  int threads_ = 0;
  bool pixelMarksKept_ = true;

  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  Grid<std::int16_t> pixelGrid_;
  Grid<CellMark> pixelMarks_;
  std::int32_t cellCounter_ = 1;
  std::vector<std::size_t> areaSeeds_;
  std::vector<std::uint8_t> state_;  // the flood state of the paints numbered on this thread
  // By grid index; every slot is written by placePixelsByPaint before it is read, so it is not
  // cleared first.
  std::unique_ptr<std::uint32_t[]> pixelsByPaint_;
  std::vector<std::size_t> paintStart_;  // pixels of paint p: [paintStart_[p], paintStart_[p + 1])
};

// Draws on the work canvas, over the canvas as it was, the outlined areas of a numbering of the
// same data: each area in its paint's colour and the pixels of other paints its flood met in
// CanvasBorderColor, as if the floods had painted them one after the other. So a window can
// number on worker threads and still show the outlined areas.
void ShowNumberedAreas(ProgramData& data, const CellNumbering& numbering);

}  // namespace tessaro
