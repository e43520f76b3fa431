#include "output/cell_numbering.h"

#include <algorithm>
#include <future>
#include <string>
#include <thread>

#include "program/level.h"
#include "program/processor_share.h"

namespace tessaro {

int NumberSpacing(int stippleSize) { return LevelOfSizeOrEasy(stippleSize).numberSpacing; }

AnchorOffset SymbolAnchorOffset(int stippleSize) {
  return LevelOfSizeOrEasy(stippleSize).symbolAnchor;
}

namespace {

// The stipple whose centre, (i - 1) * size + 1 + size / 2, is nearest to coordinate c, ties to the
// later one: the stipple whose block (i - 1) * size + 1 .. i * size holds c, within 1..last.
int NearestStippleIndex(int c, int stippleSize, int last) {
  const int block = c >= 1 ? (c - 1) / stippleSize + 1 : 1;
  return std::clamp(block, 1, std::max(last, 1));
}

// Threads for the numbering: asked, or with 0 as many as the photo's share of the processors up
// to a few; more gain little, as laying the runs together takes longer.
int NumberingThreads(int asked) {
  constexpr int kMostThreads = 4;
  if (asked > 0) return asked;
  return std::min(ProcessorsPerPhoto(), kMostThreads);
}

// Splits paints 1..paintCount into at most runs runs of about as many pixels each, by the pixels'
// start per paint: the first paint of each run, then paintCount + 1.
std::vector<int> SplitPaints(const std::vector<std::size_t>& paintStart, int paintCount, int runs) {
  const std::size_t pixels = paintStart[static_cast<std::size_t>(paintCount) + 1];
  std::vector<int> first = {1};
  for (int paint = 2; paint <= paintCount; ++paint) {
    const auto r = static_cast<std::size_t>(first.size());
    if (static_cast<int>(r) == runs) break;
    // A new run starts once the pixels before the paint reach the run's share.
    if (paintStart[static_cast<std::size_t>(paint)] * static_cast<std::size_t>(runs) >=
        pixels * r) {
      first.push_back(paint);
    }
  }
  first.push_back(paintCount + 1);
  return first;
}

std::string FindingBordersCaption(const ProgramData& data, int paint) {
  return "Finding Borders and Numbers For " + data.PaintColors[paint].ColorName;
}

}  // namespace

GridPoint FindNearestStipple(const ProgramData& data, int x, int y) {
  const StippleCell& stipple =
      data.StippleGrid(NearestStippleIndex(x, data.StippleSize, data.GridColumns),
                       NearestStippleIndex(y, data.StippleSize, data.GridRows));
  const AnchorOffset offset = SymbolAnchorOffset(data.StippleSize);
  return {stipple.X - offset.a, stipple.Y - offset.b};
}

void Number2CDIB(const PaintSymbols& symbols, cDIBSection& image, int paint, int scale,
                 ColorValue color, int x, int y) {
  if (paint < 1 || paint > kSymbolCount) return;
  for (const SymbolPoint& point : symbols.SymbolTable[paint].points) {
    image.setPixel(scale * x + point.x, scale * y + point.y, color);
  }
}

CellNumbering::CellNumbering(const ProgramData& data, const OutputTarget& sheet, Progress& progress)
    : data_(data), sheet_(sheet), progress_(progress) {}

void CellNumbering::SetupCellNumbers() {
  pixelWidth_ = data_.WorkFrame.width();
  pixelHeight_ = data_.WorkFrame.height();
  pixelGrid_.reallocate(pixelWidth_, pixelHeight_);
  // The marks take the most memory to clear: a worker clears them while the paints are counted.
  std::future<void> marksCleared;
  if (pixelMarksKept_) {
    marksCleared = std::async(std::launch::async,
                              [this] { pixelMarks_.reallocate(pixelWidth_, pixelHeight_); });
  } else {
    pixelMarks_.reallocate(-1, -1);
  }
  state_.assign(
      static_cast<std::size_t>(pixelWidth_ + 1) * static_cast<std::size_t>(pixelHeight_ + 1), 0);

  progress_.caption("Setting Up Cell Numbers");
  copyAndCountPaints();
  if (marksCleared.valid()) marksCleared.get();
  cellCounter_ = 1;
  areaSeeds_.clear();
  const int threads = std::min(NumberingThreads(threads_), data_.PaintColors.count());
  if (threads > 1 && sheet_.Marks != nullptr) {
    numberOnThreads(threads);
  } else {
    numberOnThisThread();
  }
}

void CellNumbering::numberOnThisThread() {
  placePixelsByPaint(1, data_.PaintColors.count() + 1);
  Flood flood{sheet_, state_, areaSeeds_, {}, true};
  for (int paint = 1; paint <= data_.PaintColors.count(); ++paint) {
    progress_.caption(FindingBordersCaption(data_, paint));
    ReMarkCells(flood, paint, cellCounter_);
  }
}

void CellNumbering::numberOnThreads(int threads) {
  const int paintCount = data_.PaintColors.count();
  const std::vector<int> firstPaints = SplitPaints(paintStart_, paintCount, threads);
  const auto runs = firstPaints.size() - 1;
  const SheetMarks& marks = *sheet_.Marks;
  std::vector<SheetMarks> runMarks;
  std::vector<std::vector<std::uint8_t>> runStates(runs);
  std::vector<std::int32_t> runAreas(runs, 0);
  std::vector<std::vector<std::size_t>> runSeeds(runs);
  runMarks.reserve(runs);
  for (std::size_t r = 0; r < runs; ++r) runMarks.push_back(marks.blank());

  // A run sees the pixels of the paints before it as marked, as their areas are by the time the
  // paints' order reaches it, so that its floods meet them as the floods on one thread do.
  const auto numberRun = [&](std::size_t r) {
    std::vector<std::uint8_t>& state = r == 0 ? state_ : runStates[r];
    if (r > 0) state.assign(state_.size(), 0);
    placePixelsByPaint(firstPaints[r], firstPaints[r + 1], r > 0 ? state.data() : nullptr);
    Flood flood{
        {runMarks[r], sheet_.OutputScale}, state, r == 0 ? areaSeeds_ : runSeeds[r], {}, r == 0};
    std::int32_t counter = 1;
    for (int paint = firstPaints[r]; paint < firstPaints[r + 1]; ++paint) {
      if (r == 0) progress_.caption(FindingBordersCaption(data_, paint));
      ReMarkCells(flood, paint, counter);
    }
    runAreas[r] = counter - 1;
  };
  std::vector<std::thread> workers;
  for (std::size_t r = 1; r < runs; ++r) workers.emplace_back(numberRun, r);
  numberRun(0);
  for (std::thread& worker : workers) worker.join();

  // The runs in the paints' order: marks laid over the earlier ones, areas numbered on.
  for (int paint = firstPaints[1]; paint <= paintCount; ++paint) {
    progress_.caption(FindingBordersCaption(data_, paint));
  }
  CellMark* const cellMarks = pixelMarks_.data();
  for (std::size_t r = 0; r < runs; ++r) {
    sheet_.Marks->overlay(runMarks[r]);
    if (r > 0 && pixelMarksKept_) {
      const std::size_t first = paintStart_[static_cast<std::size_t>(firstPaints[r])];
      const std::size_t end = paintStart_[static_cast<std::size_t>(firstPaints[r + 1])];
      for (std::size_t i = first; i < end; ++i) {
        cellMarks[pixelsByPaint_[i]].Cell += cellCounter_ - 1;
      }
    }
    if (r > 0) areaSeeds_.insert(areaSeeds_.end(), runSeeds[r].begin(), runSeeds[r].end());
    cellCounter_ += runAreas[r];
  }
}

void CellNumbering::copyAndCountPaints() {
  const int paintCount = data_.PaintColors.count();
  // Pixels of paint p counted at p + 1, so that the sums make the starts.
  paintStart_.assign(static_cast<std::size_t>(paintCount) + 2, 0);
  // The recorded paints of 1..PixelWidth x 1..PixelHeight, as far as the map reaches; row 0,
  // column 0 and the rest stay 0.
  const PaintMap& recorded = data_.PixelPaintMap;
  const int columns = std::min(pixelWidth_, recorded.maxColumn());
  const int rows = std::min(pixelHeight_, recorded.maxRow());
  for (int y = 1; y <= rows && columns >= 1; ++y) {
    const std::int16_t* const from = &recorded(1, y);
    std::int16_t* const to = &pixelGrid_(1, y);
    for (int x = 0; x < columns; ++x) {
      const int paint = to[x] = from[x];
      if (paint >= 1 && paint <= paintCount) ++paintStart_[static_cast<std::size_t>(paint) + 1];
    }
  }
  for (std::size_t p = 1; p < paintStart_.size(); ++p) paintStart_[p] += paintStart_[p - 1];
  pixelsByPaint_ = std::make_unique_for_overwrite<std::uint32_t[]>(paintStart_.back());
}

void CellNumbering::placePixelsByPaint(int firstPaint, int endPaint, std::uint8_t* earlierMarked) {
  std::vector<std::size_t> next(paintStart_.begin(), paintStart_.end() - 1);
  const std::int16_t* const paints = pixelGrid_.data();
  const std::size_t stride = static_cast<std::size_t>(pixelWidth_) + 1;
  for (int y = 1; y <= pixelHeight_; ++y) {
    for (std::size_t i = y * stride + 1, end = y * stride + stride; i < end; ++i) {
      const int paint = paints[i];
      if (paint >= firstPaint && paint < endPaint) {
        pixelsByPaint_[next[static_cast<std::size_t>(paint)]++] = static_cast<std::uint32_t>(i);
      } else if (earlierMarked != nullptr && paint >= 1 && paint < firstPaint) {
        earlierMarked[i] = kMarked;
      }
    }
  }
}

void CellNumbering::ReMarkCells(Flood& flood, int paint, std::int32_t& counter) {
  const auto p = static_cast<std::size_t>(paint);
  const std::size_t stride = static_cast<std::size_t>(pixelWidth_) + 1;
  for (std::size_t i = paintStart_[p]; i < paintStart_[p + 1]; ++i) {
    const std::uint32_t index = pixelsByPaint_[i];
    std::uint8_t& state = flood.state[index];
    if (state & kMarked) continue;
    state |= kMarked;
    flood.seeds.push_back(index);
    const int x = static_cast<int>(index % stride);
    const int y = static_cast<int>(index / stride);
    if (pixelMarksKept_) {
      CellMark& mark = pixelMarks_(x, y);
      mark.Cell = counter;
      mark.Marked = true;
    }
    MarkOneNumber(flood, x, y, paint, counter);
    ++counter;
    if (flood.ticks) progress_.tick();
  }
}

void CellNumbering::MarkOneNumber(Flood& flood, int x, int y, int paint, std::int32_t area) {
  // The work list holds pixels by their index in the pixel grids (stride PixelWidth + 1); the
  // seed's neighbours beyond the last column or row lie outside the grids and are never visited.
  const std::size_t stride = static_cast<std::size_t>(pixelWidth_) + 1;
  const std::int16_t* const paints = pixelGrid_.data();
  CellMark* const marks = pixelMarksKept_ ? pixelMarks_.data() : nullptr;
  std::uint8_t* const state = flood.state.data();
  std::vector<GridPoint>& workList = flood.workList;
  const OutputTarget& sheet = flood.sheet;
  workList.clear();
  const auto append = [&](int px, int py) {
    const std::size_t i = static_cast<std::size_t>(py) * stride + static_cast<std::size_t>(px);
    workList.push_back({px, py});
    state[i] |= kQueued;
  };
  append(x, y - 1);
  if (x + 1 <= pixelWidth_) append(x + 1, y);
  if (y + 1 <= pixelHeight_) append(x, y + 1);
  append(x - 1, y);

  const int spacing = NumberSpacing(data_.StippleSize);
  const bool hasStipples = data_.GridColumns >= 1 && data_.GridRows >= 1;
  // Appends a neighbour unless it is listed already or marked.
  const auto add = [&](int px, int py, std::size_t i) {
    if (state[i] == 0) {
      workList.push_back({px, py});
      state[i] = kQueued;
    }
  };
  int k = 0;
  for (std::size_t head = 0; head < workList.size(); ++head) {
    const auto [tx, ty] = workList[head];
    const std::size_t i = static_cast<std::size_t>(ty) * stride + static_cast<std::size_t>(tx);
    if (paints[i] != paint) {
      sheet.dot(tx, ty, data_.SheetLineColor);
    } else if (!(state[i] & kMarked)) {
      state[i] |= kMarked;
      if (marks != nullptr) {
        marks[i].Cell = area;
        marks[i].Marked = true;
      }
      if (k == 0 && tx < pixelWidth_ && ty < pixelHeight_ && hasStipples) {
        const GridPoint anchor = FindNearestStipple(data_, tx, ty);
        sheet.symbol(data_.symbols, paint, data_.SymbolColor, anchor.Column, anchor.Row, area);
      }
      if (++k >= spacing) k = 0;
      if (ty - 1 >= 1) add(tx, ty - 1, i - stride);
      if (tx + 1 <= pixelWidth_ - 1) add(tx + 1, ty, i + 1);
      if (ty + 1 <= pixelHeight_ - 1) add(tx, ty + 1, i + stride);
      if (tx - 1 >= 1) add(tx - 1, ty, i - 1);
    }
    state[i] &= ~kQueued;  // taken off the list
  }
}

void ShowNumberedAreas(ProgramData& data, const CellNumbering& numbering) {
  const int width = numbering.PixelWidth();
  const int height = numbering.PixelHeight();
  const int paintCount = data.PaintColors.count();
  const std::size_t stride = static_cast<std::size_t>(width) + 1;
  const std::int16_t* const paints = numbering.PixelGrid().data();
  // Paints beyond the palette count as none, like 0.
  const auto paintOf = [paints, paintCount](std::size_t i) {
    const int paint = paints[i];
    return paint <= paintCount ? paint : 0;
  };
  std::vector<std::uint8_t> seeds(stride * (static_cast<std::size_t>(height) + 1), 0);
  for (const std::size_t seed : numbering.AreaSeeds()) seeds[seed] = 1;
  std::vector<ColorValue> colors(static_cast<std::size_t>(paintCount) + 1, kBlack);
  for (int paint = 1; paint <= paintCount; ++paint) {
    colors[static_cast<std::size_t>(paint)] = data.PaintColors[paint].color();
  }
  Canvas& canvas = data.WorkFrame;
  const ColorValue line = data.CanvasBorderColor;
  const int lastRow = std::min(height, canvas.height() - 1);
  const int lastColumn = std::min(width, canvas.width() - 1);

  // Each pixel looks at the floods of its four neighbours. Every pixel of a numbered paint joins
  // an area; the flood of an area starts from its seed. A seed hands its four neighbours to the
  // work list whatever they are, a later pixel only those within the flood's limits that are in
  // no area yet: pixels of no paint or of a paint numbered later. A pixel of another paint taken
  // from the list becomes a line, before its own paint is numbered or, from a seed, afterwards.
  // A pixel joining its area takes its paint's colour unless it shows a line already; a seed
  // takes it always; a line drawn after that stays.
  const auto showRows = [&](int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y) {
      ColorValue* const pixels = canvas.data() + static_cast<std::size_t>(y) * canvas.width();
      for (int x = 0; x <= lastColumn; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
        const int paint = paintOf(i);
        bool linedBefore = false;
        bool linedAfterward = false;
        const bool inside = x >= 1 && y >= 1 && x < width && y < height;
        const int raw = paints[i];
        if (inside && paints[i - 1] == raw && paints[i + 1] == raw && paints[i - stride] == raw &&
            paints[i + stride] == raw) {
          // Within an area, or within pixels of no paint, where no flood meets another paint.
          ColorValue& pixel = pixels[x];
          if (paint >= 1 && (seeds[i] != 0 || pixel != line)) {
            pixel = colors[static_cast<std::size_t>(paint)];
          }
          continue;
        }
        // The flood of neighbour q reaches this pixel from a seed when fromSeed holds, from a
        // later pixel when fromLater holds.
        const auto reachedFrom = [&](std::size_t q, bool fromSeed, bool fromLater) {
          const int other = paintOf(q);
          if (other < 1 || other == paint) return;
          const bool notNumberedYet = paint < 1 || paint > other;
          if (seeds[q] != 0) {
            if (fromSeed) (notNumberedYet ? linedBefore : linedAfterward) = true;
          } else if (fromLater && notNumberedYet) {
            linedBefore = true;
          }
        };
        if (x >= 1 && y + 1 <= height) reachedFrom(i + stride, true, y >= 1);
        if (x >= 2 && y >= 1) reachedFrom(i - 1, x <= width, x <= width - 1);
        if (x >= 1 && y >= 2) reachedFrom(i - stride, y <= height, y <= height - 1);
        if (x + 1 <= width && y >= 1) reachedFrom(i + 1, true, x >= 1);

        ColorValue& pixel = pixels[x];
        if (paint < 1) {
          if (linedBefore) pixel = line;
        } else if (linedAfterward || (seeds[i] == 0 && (linedBefore || pixel == line))) {
          pixel = line;
        } else {
          pixel = colors[static_cast<std::size_t>(paint)];
        }
      }
    }
  };
  // Bands of rows on threads of their own: each writes only its rows.
  const int rows = lastRow + 1;
  const int bands = std::clamp(std::min(ProcessorsPerPhoto(), 4), 1, std::max(rows, 1));
  std::vector<std::thread> workers;
  for (int band = 1; band < bands; ++band) {
    workers.emplace_back(showRows, rows * band / bands, rows * (band + 1) / bands);
  }
  showRows(0, rows / bands);
  for (std::thread& worker : workers) worker.join();
}

}  // namespace tessaro
