#pragma once

// The numbering, the sheet and the symbol reference painting exactly as the program's procedures
// describe them: a packed work list scanned for duplicates on every append and shifted on every
// removal, a nearest-stipple search over the whole grid, and the documented spacings, offsets,
// scales and captions. Slow, and the yardstick for output/.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/dib_section.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "stipple/reference_render.h"
#include "support/documented_values.h"

namespace tessaro::reference {

// The symbol anchor of the stipple nearest to (x, y): a stipple wins when it is at least as near
// in both axes as the best one so far, scanning the whole grid in row-major order.
inline GridPoint NearestStipple(const ProgramData& data, int x, int y) {
  int bestX = data.GridColumns * documented::kTwipsPerPixel;
  int bestY = data.GridRows * documented::kTwipsPerPixel;
  GridPoint chosen;
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      const int dx = std::abs(stipple.X - x);
      const int dy = std::abs(stipple.Y - y);
      if (dx <= bestX && dy <= bestY) {
        chosen = {stipple.X, stipple.Y};
        bestX = dx;
        bestY = dy;
      }
    }
  }
  const documented::LevelValues& level = documented::LevelOfSize(data.StippleSize);
  return {chosen.Column - level.anchorA, chosen.Row - level.anchorB};
}

// Sets the pixels (scale * x + dx, scale * y + dy) of the paint's symbol shape.
inline void Number2CDIB(const ProgramData& data, cDIBSection& image, int paint, int scale,
                        ColorValue color, int x, int y) {
  for (const SymbolPoint& point : data.symbols.SymbolTable[paint].points) {
    image.setPixel(scale * x + point.x, scale * y + point.y, color);
  }
}

// A white picture of the work canvas's size times the level's output scale.
inline cDIBSection WhiteSheet(const ProgramData& data) {
  const int scale = documented::LevelOfSize(data.StippleSize).outputScale;
  cDIBSection sheet;
  sheet.Create(data.WorkFrame.width() * scale, data.WorkFrame.height() * scale);
  for (int y = 0; y < sheet.Height(); ++y) {
    for (int x = 0; x < sheet.Width(); ++x) sheet.setPixel(x, y, RGB(255, 255, 255));
  }
  return sheet;
}

class Numbering {
 public:
  Numbering(ProgramData& data, cDIBSection& image, Progress& progress)
      : data_(data),
        image_(image),
        progress_(progress),
        scale_(documented::LevelOfSize(data.StippleSize).outputScale),
        spacing_(documented::LevelOfSize(data.StippleSize).numberSpacing) {}

  void SetupCellNumbers() {
    PixelWidth = data_.WorkFrame.width();
    PixelHeight = data_.WorkFrame.height();
    PixelGrid.reallocate(PixelWidth, PixelHeight);
    PixelMarks.reallocate(PixelWidth, PixelHeight);
    progress_.caption(documented::kSettingUpCellNumbers);
    for (int y = 1; y <= PixelHeight; ++y) {
      for (int x = 1; x <= PixelWidth; ++x) PixelGrid(x, y) = data_.PixelPaintMap(x, y);
    }
    CellCounter = 1;
    for (int p = 1; p <= data_.PaintColors.count(); ++p) {
      progress_.caption(documented::kFindingBordersFor + data_.PaintColors[p].ColorName);
      ReMarkCells(p);
    }
  }

  int PixelWidth = 0;
  int PixelHeight = 0;
  Grid<std::int16_t> PixelGrid;
  Grid<CellMark> PixelMarks;
  std::int32_t CellCounter = 0;

 private:
  void ReMarkCells(int paint) {
    for (int y = 1; y <= PixelHeight; ++y) {
      for (int x = 1; x <= PixelWidth; ++x) {
        if (PixelGrid(x, y) == paint && !PixelMarks(x, y).Marked) {
          PixelMarks(x, y).Cell = CellCounter;
          PixelMarks(x, y).Marked = true;
          data_.WorkFrame.setPixel(x, y, ColorOf(data_.PaintColors[paint]));
          MarkOneNumber(x, y, paint, CellCounter);
          CellCounter += 1;
        }
      }
    }
  }

  void MarkOneNumber(int x, int y, int paint, std::int32_t area) {
    testCells_.assign(5, GridPoint{});
    testCells_[1] = {x, y - 1};
    testCells_[2] = {x + 1, y};
    testCells_[3] = {x, y + 1};
    testCells_[4] = {x - 1, y};
    int count = 4;
    int k = 0;
    while (count >= 1) {
      const int tx = testCells_[1].Column;
      const int ty = testCells_[1].Row;
      const bool inside = 0 <= ty && ty <= PixelHeight && 0 <= tx && tx <= PixelWidth;
      if (inside && PixelGrid(tx, ty) == paint && !PixelMarks(tx, ty).Marked) {
        PixelMarks(tx, ty).Cell = area;
        PixelMarks(tx, ty).Marked = true;
        if (data_.WorkFrame.pixel(tx, ty) != data_.CanvasBorderColor) {
          data_.WorkFrame.setPixel(tx, ty, ColorOf(data_.PaintColors[paint]));
        }
        if (k == 0 && tx < PixelWidth && ty < PixelHeight) {
          const GridPoint anchor = reference::NearestStipple(data_, tx, ty);
          reference::Number2CDIB(data_, image_, paint, scale_, data_.SymbolColor, anchor.Column,
                                 anchor.Row);
        }
        k += 1;
        if (k >= spacing_) k = 0;
        if (ty - 1 >= 1) AddToNumberCells(count, tx, ty - 1);
        if (tx + 1 <= PixelWidth - 1) AddToNumberCells(count, tx + 1, ty);
        if (ty + 1 <= PixelHeight - 1) AddToNumberCells(count, tx, ty + 1);
        if (tx - 1 >= 1) AddToNumberCells(count, tx - 1, ty);
      } else if (inside && PixelGrid(tx, ty) != paint) {
        image_.setPixel(scale_ * tx, scale_ * ty, data_.SheetLineColor);
        data_.WorkFrame.setPixel(tx, ty, data_.CanvasBorderColor);
      }
      RemoveCell(count);
    }
  }

  void AddToNumberCells(int& count, int x, int y) {
    for (int i = 1; i <= count; ++i) {
      if (testCells_[i] == GridPoint{x, y}) return;
      if (PixelMarks(x, y).Marked) return;
    }
    count += 1;
    testCells_.resize(count + 1);
    testCells_[count] = {x, y};
  }

  void RemoveCell(int& count) {
    if (count < 2) {
      count = 0;
      return;
    }
    for (int i = 1; i <= count - 1; ++i) testCells_[i] = testCells_[i + 1];
    count -= 1;
    testCells_.resize(count + 1);
  }

  ProgramData& data_;
  cDIBSection& image_;
  Progress& progress_;
  int scale_;
  int spacing_;
  std::vector<GridPoint> testCells_;
};

// The one-pixel frame on all four edges of the sheet.
inline void DrawSheetFrame(cDIBSection& sheet, ColorValue color) {
  for (int y = 0; y <= sheet.Height(); ++y) {
    sheet.setPixel(0, y, color);
    sheet.setPixel(sheet.Width() - 1, y, color);
  }
  for (int x = 0; x <= sheet.Width(); ++x) {
    sheet.setPixel(x, 0, color);
    sheet.setPixel(x, sheet.Height() - 1, color);
  }
}

// "Prepair and Save Paint by Symbol" without the file: the sheet, with the work canvas given back.
inline cDIBSection PaintBySymbol(ProgramData& data, Progress& progress) {
  cDIBSection sheet = reference::WhiteSheet(data);
  const Canvas painted = data.WorkFrame;
  reference::EraseToColor(data, kBlack);
  Numbering(data, sheet, progress).SetupCellNumbers();
  reference::DrawSheetFrame(sheet, data.SheetLineColor);
  progress.caption(documented::kSavingSheet);
  progress.caption(documented::kIdleCaptionStart + data.PhotoName);
  data.WorkFrame = painted;
  return sheet;
}

// One stipple of the reference painting: an 18-pixel square in the paint's colour from
// (scale * x + 1, scale * y + 1), and the symbol, white on paints darker than brightness 100.
inline void PrintToNumberForm(const ProgramData& data, cDIBSection& image, int paint, int scale,
                              int x, int y) {
  const PaintRecord& record = data.PaintColors[paint];
  const int brightness =
      static_cast<int>(std::nearbyint((record.Red + record.Green + record.Blue) / 3.0));
  for (int j = 1; j <= 18; ++j) {
    for (int i = 1; i <= 18; ++i) image.setPixel(scale * x + i, scale * y + j, ColorOf(record));
  }
  const ColorValue symbol = brightness < 100 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const int s = documented::LevelOfSize(data.StippleSize).referenceSymbolOffset;
  reference::Number2CDIB(data, image, paint, scale, symbol, x + s, y + s);
}

// "Save Symbol Reference Painting" without the file.
inline cDIBSection SymbolReference(const ProgramData& data, Progress& progress) {
  cDIBSection image = reference::WhiteSheet(data);
  const int scale = documented::LevelOfSize(data.StippleSize).outputScale;
  const int o = data.HalfStippleSize + 1;
  progress.caption(documented::kSavingReference);
  for (int gy = 1; gy <= data.GridRows; ++gy) {
    for (int gx = 1; gx <= data.GridColumns; ++gx) {
      const StippleCell& stipple = data.StippleGrid(gx, gy);
      reference::PrintToNumberForm(data, image, stipple.Paint, scale, stipple.X - o, stipple.Y - o);
    }
  }
  progress.caption(documented::kReferenceDoneCaptionStart + data.PhotoName);
  return image;
}

}  // namespace tessaro::reference
