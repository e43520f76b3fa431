#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "output/leader_labels.h"
#include "output/mixing_card.h"
#include "output/pattern_geometry.h"
#include "output/pattern_layout.h"
#include "program/canvas.h"
#include "program/color.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// The print-ready pattern: a PDF of vector outlines and real-text labels (the paints' numbers or
// symbols) at paper size, tiled over several pages where one page would print them too small,
// with a scale bar on every page of the drawing, a legend of the paints, a list of the areas too
// small for their label and a small colour picture, and, when the palette holds mixed colours,
// the mixing card.

// One paint of the legend, as the colour chart describes it.
struct LegendEntry {
  ColorValue color = kBlack;
  std::string symbol;  // its character, or "-" for a paint beyond the symbols
  // Mfg + ": " + ColorName + " [" + PartNumber + "] {" + share + "}", " — " and AreasText; for a
  // mixed colour, then " — " and its recipe (RecipeText)
  std::string description;
  std::string number;  // its number in the palette, or "-" for a paint beyond the symbols
  int areas = 0;       // the areas of the paint on the drawing
};

struct PatternDocument {
  std::string title;  // names the picture and the level on every page
  PatternGeometry geometry;
  PaintSymbols symbols;
  std::vector<LegendEntry> legend;
  Canvas painting;        // the painted picture, for the reference page
  MixingCard mixingCard;  // printed after the picture when the palette holds mixed colours
};

// What the PDF holds, for the report and the tests.
struct PatternPdfSummary {
  int pages = 0;
  int mixingCardPages = 0;  // of pages, the last ones
  PatternLayout layout;
  SymbolPlan symbols;
  std::vector<LeaderLabel> leaders;  // the labels outside their areas, with a line into them
};

// "12 areas to paint", "1 area to paint".
std::string AreasText(int areas);

// "<photo> <level word> Pattern.pdf", e.g. "beach Easy Pattern.pdf".
std::string PatternPdfFileName(const std::string& photoName, int stippleSize);

// Traces the painted picture's areas and gathers the legend: everything the PDF shows. Leaves the
// work canvas and the results as found (the paints' Tally is recounted, as the chart does).
PatternDocument PatternDocumentOf(ProgramData& data, Progress& progress);

// Draws the document into a PDF in memory and writes it to path atomically; a failure names the
// path and the reason and leaves an earlier file of that name as it was.
Status WritePatternPdf(const std::filesystem::path& path, const PatternDocument& document,
                       const PaperSettings& paper, PatternPdfSummary* summary = nullptr);

// "Save Pattern as PDF…": PatternDocumentOf, then WritePatternPdf.
Status SavePatternPdf(ProgramData& data, const std::filesystem::path& path,
                      const PaperSettings& paper, Progress& progress,
                      PatternPdfSummary* summary = nullptr);

}  // namespace tessaro
