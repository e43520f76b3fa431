#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program/color.h"

namespace tessaro {

// One paint that goes into a mixed colour, as the catalogue lists it, and how many parts of it the
// mix takes.
struct MixPart {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::string Mfg;
  std::string PartNumber;
  std::string ColorName;
  int Parts = 1;

  bool operator==(const MixPart&) const = default;
};

// One paint of the catalogue, a template or a palette; in a palette also a colour mixed from
// paints (Recipe not empty), whose Red, Green and Blue are then the mix's predicted colour.
struct PaintRecord {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::string Mfg;         // the paint set (manufacturer's line) the paint belongs to
  std::string PartNumber;  // the manufacturer's part number
  std::string ColorName;
  std::int32_t Tally = 0;       // work value; stored only in stipple files
  std::vector<MixPart> Recipe;  // the paints of a mixed colour (two or three); empty for a paint

  ColorValue color() const { return RGB(Red, Green, Blue); }
  bool mixed() const { return !Recipe.empty(); }
  bool operator==(const PaintRecord&) const = default;
};

// A list of paints used from slot 1; slot 0 always exists and stays empty, so that a paint
// index of 0 means "no paint".
class Palette {
 public:
  Palette() : slots_(1) {}

  int count() const { return static_cast<int>(slots_.size()) - 1; }
  bool empty() const { return count() == 0; }

  PaintRecord& operator[](int index) { return slots_.at(static_cast<std::size_t>(index)); }
  const PaintRecord& operator[](int index) const {
    return slots_.at(static_cast<std::size_t>(index));
  }

  void append(const PaintRecord& paint) { slots_.push_back(paint); }
  // Discards the contents and leaves slots 1..count, all empty.
  void reallocate(int count) { slots_.assign(static_cast<std::size_t>(count) + 1, PaintRecord{}); }
  void clear() { reallocate(0); }
  // Removes the paint at index, moving the later ones down by one.
  void erase(int index) { slots_.erase(slots_.begin() + index); }

  bool operator==(const Palette&) const = default;

 private:
  std::vector<PaintRecord> slots_;
};

struct PaintSet {
  std::string Name;
  bool Selected = false;
};

}  // namespace tessaro
