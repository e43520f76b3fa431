#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "output/pattern_layout.h"
#include "program/color.h"
#include "program/program_data.h"
#include "program/status.h"

namespace tessaro {

class PdfContent;

// The mixing card: for every mixed colour of the palette a swatch of its predicted colour, an
// empty outlined box of the same size for a test dab of the painter's own mix, the colour's symbol
// on the sheet, its recipe and its share of the picture, printed at true size, so that a mix can
// be checked against the prediction before an area is painted.

struct MixingCardRow {
  ColorValue color = kBlack;  // the predicted colour
  std::string symbol;         // as the sheet labels the colour, or "-" beyond the symbols
  std::string recipe;         // RecipeText
  std::string share;          // of the picture, as the colour chart gives it ("12.5%")
};

struct MixingCard {
  std::string title;                // names the picture and the level
  std::vector<MixingCardRow> rows;  // sorted by base paint; empty when nothing is mixed
};

// The palette's mixed colours, sorted by their base paint (the paint of the most parts, of equal
// parts the first), by its maker, name and part number, then by the whole recipe.
MixingCard MixingCardOf(const ProgramData& data);

// The card set on pages of a size: as many whole rows on a page as fit, a row never split.
class MixingCardPages {
 public:
  MixingCardPages(const MixingCard& card, SizeMm page);

  int count() const { return static_cast<int>(pages_.size()); }
  // Draws the heading, the note and the rows of page k (from 0); the page label is the caller's.
  void draw(int k, PdfContent& content) const;

 private:
  struct PlacedRow {
    MixingCardRow row;
    std::vector<std::string> recipeLines;  // WinAnsi
    double topMm = 0;
  };
  void drawRow(const PlacedRow& placed, PdfContent& content) const;

  SizeMm page_;
  std::vector<std::string> note_;  // WinAnsi lines
  double recipeLeftMm_ = 0;
  std::vector<std::vector<PlacedRow>> pages_;
};

// Writes the card of the palette's mixed colours as a PDF on the paper (portrait unless landscape
// is asked for) atomically. A palette without mixed colours writes nothing and is an error, so
// that the caller can tell the user; so is a failed write, which names the path and the reason
// and leaves an earlier file of that name as it was.
Status WriteMixingCard(const ProgramData& data, const std::filesystem::path& path,
                       const PaperSettings& paper);

}  // namespace tessaro
