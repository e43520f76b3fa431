#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"
#include "program/program_folder.h"
#include "program/status.h"

namespace tessaro {

// The colour matcher behind the "Paint Exchange" window: the final palette being edited, the
// candidate paints of the selected paint sets, and the four alternatives of the paint being
// examined. The window shows this state; everything it decides is decided here.

// Where the swatches of the current paints lie inside the "Current Paint Colors" frame.
struct SwatchLayout {
  int size = 0;                           // edge of every swatch, in pixels
  std::vector<std::array<int, 2>> spots;  // top-left corner (x, y) of swatch k, for k = 0..count-1
};

// The frame the swatches are laid out in: 641 x 65 pixels, the first swatch at (8, 16).
inline constexpr int kSwatchFrameWidth = 641;
inline constexpr int kSwatchFrameHeight = 65;

// Lays out count swatches: 17 pixels up to 68 paints, one pixel less while the frame's capacity
// is below the count (never below one pixel). The first row holds one swatch more than the
// others (the last of them may pass the frame's right edge and is clipped); swatches the full
// rows cannot hold form one more row that does not wrap.
SwatchLayout LayOutSwatches(int count);

// The tooltip of current paint i (from 1): "i. Mfg: ColorName (PartNumber)".
std::string SwatchTooltip(int i, const PaintRecord& paint);

// The number of candidate rows of the window.
inline constexpr int kMatchRows = 4;

class ColorMatcher {
 public:
  // The palette being edited starts as a copy of paintColors.
  explicit ColorMatcher(const Palette& paintColors);

  const Palette& CurrentColors() const { return CurrentColors_; }
  const Palette& SwapColors() const { return SwapColors_; }
  int SwapCount() const { return SwapColors_.count(); }
  int SelectedSlot() const { return SelectedSlot_; }

  // The candidates: every catalogue paint of each listed set, the sets in list order and the
  // paints of a set in catalogue order, all available.
  void LoadSwapColors(const Palette& masterColors, const std::vector<std::string>& selectedSets);

  // The nearest available candidate (exclusion mark 0) to color, ties to the later candidate.
  // When one is found, index becomes its slot and color its colour; otherwise both keep their
  // values and the result is false.
  bool ColorMatch(RgbComponents& color, int& index) const;

  // Examines current paint slot: all candidates become available, the one nearest to the paint
  // is excluded (normally the paint itself), then each row takes the candidate nearest to the
  // colour found last and excludes it. A row that finds nothing repeats the row before.
  void SelectPaint(int slot);

  // The candidate slot of row (1..4); 0 when no candidate was ever found for the paint.
  int MatchSlot(int row) const { return MatchSlots_.at(static_cast<std::size_t>(row)); }
  // The colour row (1..4) shows.
  RgbComponents MatchColor(int row) const { return MatchColors_.at(static_cast<std::size_t>(row)); }

  enum class ExchangeResult {
    Exchanged,
    NoCandidate,       // the row has no candidate, or no paint is selected
    AlreadyInPalette,  // the candidate is a paint of the palette being edited
  };
  // Replaces the selected paint by the candidate of row (1..4), all fields. The selection and
  // the rows stay, so a further exchange replaces the same paint again. A candidate that the
  // palette already holds (as any paint, the selected one too) is refused, so that no paint is
  // listed twice; a refusal changes nothing.
  ExchangeResult Exchange(int row);

  // Whether the palette this state was made for, or last handed to the conversion, is palette
  // (colours and names; work values do not count).
  bool IsBasedOn(const Palette& palette) const;
  // The conversion now works from palette (after the edited palette was accepted).
  void Rebase(const Palette& palette) { base_ = palette; }

 private:
  Palette CurrentColors_;
  Palette SwapColors_;  // Tally is the exclusion mark: 1 excluded, 0 available
  std::array<int, kMatchRows + 1> MatchSlots_{};
  std::array<RgbComponents, kMatchRows + 1> MatchColors_{};
  int SelectedSlot_ = 0;
  Palette base_;
};

// One line of the printed colour match chart: its text and the colour of the paint it names.
struct ChartLine {
  enum class Kind { Blank, Title, Paint, Candidate };
  Kind kind = Kind::Blank;
  std::string text;
  std::optional<ColorValue> swatch;
};

// "Print Color Match Chart": a blank line, "All Color Matches for " and the photo name, a blank
// line, then for every current paint in order its "Mfg ColorName PartNumber" line, a blank line,
// its four candidates indented by five blanks, and two blank lines: 3 + 8 lines per paint. Each
// paint is examined as SelectPaint does, so the last one stays selected.
std::vector<ChartLine> ColorMatchChart(ColorMatcher& matcher, const std::string& photoName);

// "Send Colors To Template": the template is named after the photo, with " Auto Template".
std::string AutoTemplateName(const std::string& photoName);
// Writes paints as the photo's auto template, replacing one of that name.
Status SendColorsToTemplate(const ProgramFolder& folder, const std::string& photoName,
                            const Palette& paints);
// The confirmation shown after the template was written.
std::string TemplateAddedText(const std::string& templateName);
// The refusal of an exchange for a paint the palette already holds: "Mfg ColorName PartNumber is
// already in the palette."
std::string AlreadyInPaletteText(const PaintRecord& paint);

}  // namespace tessaro
