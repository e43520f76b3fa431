/*
 * Holds the decisions behind exchanging paints: it lays out swatches, finds near alternatives for
 * a paint, replaces paints in an edited copy of the palette and prepares the chart's text. A
 * matcher is used in order: LoadSwapColors fills the candidates, SelectPaint fills the rows, and
 * Exchange acts on a row of the selected paint. The Tally field of a candidate carries the
 * exclusion mark from one search to the next, while base_ keeps the palette that IsBasedOn
 * compares with.
 */
#include "paints/color_matcher.h"

#include <cmath>

#include "paints/swatch_grid.h"
#include "paints/template_library.h"

namespace tessaro {

namespace {

// Rounds to the nearest integer, halves to even (the default floating-point rounding mode).
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int SquaredDistance(const RgbComponents& a, const PaintRecord& b) {
  const int red = a.red - b.Red;
  const int green = a.green - b.Green;
  const int blue = a.blue - b.Blue;
  return red * red + green * green + blue * blue;
}

// Tally is left out, because it is a working value and not part of a paint's identity.
bool SamePaint(const PaintRecord& a, const PaintRecord& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Mfg == b.Mfg &&
         a.PartNumber == b.PartNumber && a.ColorName == b.ColorName;
}

std::string PaintLineText(const PaintRecord& paint) {
  return paint.Mfg + " " + paint.ColorName + " " + paint.PartNumber;
}

}  // namespace

SwatchLayout LayOutSwatches(int count) {
  constexpr int kFirstX = 8;
  constexpr int kFirstY = 16;
  // For s = 17 this is (641 - 8 - 17) * (65 - 16 - 17) / 289 = 68.2, rounded to 68; a 69th paint
  // leads to s = 16, with a capacity of 80.
  const auto capacity = [](int s) {
    return RoundHalfEven(static_cast<double>(kSwatchFrameWidth - kFirstX - s) *
                         (kSwatchFrameHeight - kFirstY - s) / (s * s));
  };
  SwatchLayout layout;
  int s = 17;
  int n = capacity(s);
  // The frame cannot show swatches smaller than a pixel; beyond that the extra row runs on.
  while (n < count && s > 1) n = capacity(--s);
  const int cols = RoundHalfEven(static_cast<double>(kSwatchFrameWidth) / s - 1);
  const int rows = RoundHalfEven(static_cast<double>(n) / cols);
  layout.size = s;
  if (count <= 0) return layout;

  // Grid positions beyond count are passed over here, so the loops below can run over whole rows.
  const auto place = [&](int x, int y) {
    if (static_cast<int>(layout.spots.size()) < count) layout.spots.push_back({x, y});
  };
  int x = kFirstX;
  int y = kFirstY;
  int k = 1;
  // The first swatch is placed before the loop, and each step moves x before placing, so the first
  // row gets cols + 1 swatches. At 17 pixels that is 38, and the second row has 37.
  place(x, y);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      x += s;
      place(x, y);
      ++k;
    }
    // One step left of the start, since the loop adds s before it places.
    x = kFirstX - s;
    y += s;
  }
  // k counts grid positions, here 1 + rows * cols, so the extra row is needed only when count
  // exceeds that.
  if (k < count) {
    x = kFirstX;
    for (; k < count; ++k) {
      place(x, y);
      x += s;
    }
  }
  return layout;
}

std::string SwatchTooltip(int i, const PaintRecord& paint) {
  return std::to_string(i) + ". " + SwatchDescription(paint);
}

ColorMatcher::ColorMatcher(const Palette& paintColors)
    : CurrentColors_(paintColors), base_(paintColors) {}

void ColorMatcher::LoadSwapColors(const Palette& masterColors,
                                  const std::vector<std::string>& selectedSets) {
  // The row slots set by SelectPaint index this list, so after a reload SelectPaint has to run
  // again before the rows are used.
  SwapColors_.clear();
  for (const std::string& set : selectedSets) {
    for (int k = 1; k <= masterColors.count(); ++k) {
      if (masterColors[k].Mfg != set) continue;
      PaintRecord candidate = masterColors[k];
      candidate.Tally = 0;
      SwapColors_.append(candidate);
    }
  }
}

bool ColorMatcher::ColorMatch(RgbComponents& color, int& index) const {
  // Integer squared distances choose exactly as single-precision lengths for 0..255 components.
  // The search starts from the distance of white to black, which every candidate reaches.
  int best = 3 * 255 * 255;
  int bestSlot = 0;
  for (int i = 1; i <= SwapColors_.count(); ++i) {
    const PaintRecord& candidate = SwapColors_[i];
    if (candidate.Tally != 0) continue;
    const int d = SquaredDistance(color, candidate);
    // With < instead of <=, ties would go to the earlier slot, and black against white alone would
    // find no candidate.
    if (d <= best) {
      best = d;
      bestSlot = i;
    }
  }
  if (bestSlot == 0) return false;
  index = bestSlot;
  const PaintRecord& found = SwapColors_[bestSlot];
  color = {found.Red, found.Green, found.Blue};
  return true;
}

void ColorMatcher::SelectPaint(int slot) {
  MatchSlots_.fill(0);
  SelectedSlot_ = slot;
  for (int i = 1; i <= SwapColors_.count(); ++i) SwapColors_[i].Tally = 0;

  const PaintRecord& paint = CurrentColors_[slot];
  RgbComponents color{paint.Red, paint.Green, paint.Blue};
  // With an empty candidate list this stays 0, which the rows then pass on as having no candidate.
  int index = 0;
  // The candidate nearest to the paint, normally the paint itself, is not an alternative.
  if (ColorMatch(color, index)) SwapColors_[index].Tally = 1;
  // With three candidates the search above uses up one, rows 1 and 2 take the other two, and rows
  // 3 and 4 repeat row 2, because a failed search leaves index and color unchanged.
  for (int row = 1; row <= kMatchRows; ++row) {
    // Each search starts from the colour found last, so the chain can move away from the paint.
    if (ColorMatch(color, index)) SwapColors_[index].Tally = 1;
    MatchSlots_[static_cast<std::size_t>(row)] = index;
    MatchColors_[static_cast<std::size_t>(row)] = color;
  }
}

ColorMatcher::ExchangeResult ColorMatcher::Exchange(int row) {
  const int candidate = MatchSlot(row);
  if (candidate == 0 || SelectedSlot_ == 0) return ExchangeResult::NoCandidate;
  const PaintRecord& paint = SwapColors_[candidate];
  for (int i = 1; i <= CurrentColors_.count(); ++i) {
    if (SamePaint(CurrentColors_[i], paint)) return ExchangeResult::AlreadyInPalette;
  }
  CurrentColors_[SelectedSlot_] = paint;
  return ExchangeResult::Exchanged;
}

bool ColorMatcher::IsBasedOn(const Palette& palette) const {
  if (palette.count() != base_.count()) return false;
  for (int i = 1; i <= palette.count(); ++i) {
    // Compared slot by slot, so the same paints in another order count as a different palette.
    if (!SamePaint(palette[i], base_[i])) return false;
  }
  return true;
}

std::vector<ChartLine> ColorMatchChart(ColorMatcher& matcher, const std::string& photoName) {
  using Kind = ChartLine::Kind;
  const ChartLine blank{Kind::Blank, " ", std::nullopt};
  std::vector<ChartLine> lines = {
      blank, {Kind::Title, "All Color Matches for " + photoName, {}}, blank};
  for (int i = 1; i <= matcher.CurrentColors().count(); ++i) {
    // SelectPaint overwrites the rows, so they are read out below before the next paint is
    // examined.
    matcher.SelectPaint(i);
    const PaintRecord& paint = matcher.CurrentColors()[i];
    lines.push_back({Kind::Paint, PaintLineText(paint), paint.color()});
    lines.push_back(blank);
    for (int row = 1; row <= kMatchRows; ++row) {
      const int slot = matcher.MatchSlot(row);
      if (slot == 0) {
        lines.push_back({Kind::Candidate, "     None", std::nullopt});
        continue;
      }
      const PaintRecord& candidate = matcher.SwapColors()[slot];
      lines.push_back({Kind::Candidate, "     " + PaintLineText(candidate), candidate.color()});
    }
    lines.push_back(blank);
    lines.push_back(blank);
  }
  return lines;
}

std::string AutoTemplateName(const std::string& photoName) { return photoName + " Auto Template"; }

Status SendColorsToTemplate(const ProgramFolder& folder, const std::string& photoName,
                            const Palette& paints) {
  OpenTemplate made;
  made.TemplateName = AutoTemplateName(photoName);
  made.TemplatePaints = paints;
  return SaveTemplate(folder, made);
}

std::string TemplateAddedText(const std::string& templateName) {
  return "The Template '" + templateName +
         "' has been added to the template library for future use.";
}

std::string AlreadyInPaletteText(const PaintRecord& paint) {
  return PaintLineText(paint) + " is already in the palette.";
}

}  // namespace tessaro
