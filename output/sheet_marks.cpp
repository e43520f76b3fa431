/*
 * Records the dots and symbols of a sheet and paints them later, band by band. Dots and symbols
 * both note which mark came last at a scaled position, and a symbol also appends a stamp pointing
 * to its shape. Marks of later parts are folded in with overlay, which has to be called in
 * numbering order because the later mark wins. Drawing changes none of this state, so bands can be
 * drawn in any order.
 */
#include "output/sheet_marks.h"

#include <algorithm>

namespace tessaro {

SheetMarks::SheetMarks(int width, int height, int scale)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(scale),
      last_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Last::Nothing) {}

void SheetMarks::dot(int x, int y, ColorValue color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  dotColor_ = color;
  dotColorGiven_ = true;
  last(x, y) = Last::Dot;
}

void SheetMarks::symbol(const PaintSymbols& symbols, int paint, ColorValue color, int x, int y) {
  if (paint < 1 || paint > kSymbolCount) return;
  const SymbolShape& shape = symbols.SymbolTable[paint];
  if (shape.points.empty()) return;
  symbolColor_ = color;
  symbolColorGiven_ = true;
  // Only the shape's address is kept, so symbols must outlive these marks and those they are laid
  // over. The row span starts at the reference row and grows with the points.
  Stamp stamp{&shape, scale_ * x, scale_ * y, scale_ * y, scale_ * y};
  for (const SymbolPoint& point : shape.points) {
    const int px = stamp.x + point.x;
    const int py = stamp.y + point.y;
    stamp.top = std::min(stamp.top, py);
    stamp.bottom = std::max(stamp.bottom, py);
    // A symbol pixel on a dot's position covers the dot drawn there before.
    if (px >= 0 && py >= 0 && px % scale_ == 0 && py % scale_ == 0 && px / scale_ < width_ &&
        py / scale_ < height_) {
      // With scale 4, sheet pixel (12, 8) is the dot position of canvas pixel (3, 2); (13, 8) is
      // no dot's position.
      last(px / scale_, py / scale_) = Last::Symbol;
    }
  }
  stamps_.push_back(stamp);
}

void SheetMarks::overlay(const SheetMarks& later) {
  if (later.last_.size() != last_.size()) return;
  // Without branches, so that the compiler takes many positions at a time.
  Last* const marks = last_.data();
  const Last* const laterMarks = later.last_.data();
  for (std::size_t i = 0; i < last_.size(); ++i) {
    marks[i] = laterMarks[i] == Last::Nothing ? marks[i] : laterMarks[i];
  }
  stamps_.insert(stamps_.end(), later.stamps_.begin(), later.stamps_.end());
  if (later.dotColorGiven_) {
    dotColor_ = later.dotColor_;
    dotColorGiven_ = true;
  }
  if (later.symbolColorGiven_) {
    symbolColor_ = later.symbolColor_;
    symbolColorGiven_ = true;
  }
}

void SheetMarks::draw(cDIBSection& band, int top, ColorValue frameColor) const {
  const int rows = band.Height();
  const int end = top + rows;  // one past the band's last sheet row
  for (const Stamp& stamp : stamps_) {
    if (stamp.bottom < top || stamp.top >= end) continue;
    for (const SymbolPoint& point : stamp.shape->points) {
      band.setPixel(stamp.x + point.x, stamp.y + point.y - top, symbolColor_);
    }
  }
  // Dots on the band's rows: canvas rows whose scaled row lies in the band.
  for (int y = (top + scale_ - 1) / scale_; y < height_ && scale_ * y < end; ++y) {
    // The first row is rounded up: scale 4 and top 10 give (10 + 3) / 4 = 3, sheet row 12. Dots
    // follow the symbols, so one that came last covers the symbol pixel.
    for (int x = 0; x < width_; ++x) {
      if (last(x, y) == Last::Dot) band.setPixel(scale_ * x, scale_ * y - top, dotColor_);
    }
  }
  const int width = sheetWidth();
  for (int y = 0; y < rows; ++y) {
    // Drawn after the marks, so the frame covers those on the sheet's edge.
    band.setPixel(0, y, frameColor);
    band.setPixel(width - 1, y, frameColor);
  }
  for (const int y : {0, sheetHeight() - 1}) {
    if (y < top || y >= end) continue;
    for (int x = 0; x < width; ++x) band.setPixel(x, y - top, frameColor);
  }
}

}  // namespace tessaro
