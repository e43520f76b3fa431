#pragma once

#include <cstdint>
#include <vector>

#include "imaging/dib_section.h"
#include "program/color.h"
#include "program/symbol_shapes.h"

namespace tessaro {

// What the numbering puts on the paint-by-symbol sheet, kept instead of the sheet's pixels so that
// the sheet (30 MB at Hard) can be drawn and written in bands: a dot at the scaled position of
// some canvas pixels and the symbols stamped at their anchors. The numbering draws every dot in
// one colour and every symbol in another; the marks keep the last colour given for each. Where a
// symbol pixel falls on a dot's position the later of the two shows, as on a sheet drawn at once.
class SheetMarks {
 public:
  // The marks of a sheet of a canvas of width x height pixels at scale sheet pixels each.
  SheetMarks(int width, int height, int scale);

  int sheetWidth() const { return width_ * scale_; }
  int sheetHeight() const { return height_ * scale_; }

  // The sheet pixel (scale * x, scale * y) in color; outside the sheet nothing.
  void dot(int x, int y, ColorValue color);
  // The shape of paint (1..kSymbolCount, others nothing) with its reference point at
  // (scale * x, scale * y), clipped to the sheet.
  void symbol(const PaintSymbols& symbols, int paint, ColorValue color, int x, int y);

  // Marks of a sheet of the same size, with nothing on it yet.
  SheetMarks blank() const { return SheetMarks(width_, height_, scale_); }
  // Lays the marks of a later part of the numbering, on a sheet of the same size, over these:
  // where later marks a dot's position its mark shows, its symbols follow these, and the colours
  // it gave are the last ones given.
  void overlay(const SheetMarks& later);

  // Draws sheet rows top .. top + band.Height() - 1 into band, a white picture of the sheet's
  // width: the symbols, the dots and a one-pixel frame in frameColor around the whole sheet.
  void draw(cDIBSection& band, int top, ColorValue frameColor) const;

 private:
  // Which mark was drawn last at a dot's position.
  enum class Last : std::uint8_t { Nothing, Dot, Symbol };
  struct Stamp {
    const SymbolShape* shape;
    int x;  // reference point in sheet pixels
    int y;
    int top;  // the sheet rows the shape spans
    int bottom;
  };
  Last& last(int x, int y) {
    return last_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
  }
  Last last(int x, int y) const {
    return last_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
  }

  int width_;
  int height_;
  int scale_;
  ColorValue dotColor_ = kBlack;
  ColorValue symbolColor_ = kBlack;
  bool dotColorGiven_ = false;
  bool symbolColorGiven_ = false;
  std::vector<Last> last_;  // per canvas pixel
  std::vector<Stamp> stamps_;
};

}  // namespace tessaro
