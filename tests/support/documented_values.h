#pragma once

// The values and tables the program's documentation gives, written out once as data for the
// tests and their literal reference procedures. Nothing here is taken from the code under test:
// a change to a value in the program must make the tests that use these values fail.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::documented {

// The window unit: twips per pixel at standard display density.
inline constexpr int kTwipsPerPixel = 15;

// What each difficulty fixes.
struct LevelValues {
  const char* menuItem;       // the "Difficulty" menu item
  int stippleSize;            // stipple pitch in pixels
  int outputScale;            // sheet pixels per canvas pixel
  int numberSpacing;          // area pixels between two symbols of one area
  int anchorA, anchorB;       // symbol anchor: left of and above the nearest stipple's centre
  int referenceSymbolOffset;  // s of the reference painting's symbol placement
  int smallSpotThreshold;     // pixels a block must show of its own paint
  const char* levelWord;      // in the names of the stipple file and of the pictures
  const char* cliName;        // --level of the headless program
};

inline constexpr std::array<LevelValues, 3> kLevels = {{
    {"Easy", 8, 2, 600, 2, 3, 2, 44, "Easy", "easy"},
    {"Medium", 6, 3, 800, 2, 3, 2, 24, "Medium", "medium"},
    {"Hard", 4, 4, 1000, 1, 2, 1, 12, "Difficult", "hard"},
}};

inline const LevelValues& LevelOfSize(int stippleSize) {
  for (const LevelValues& level : kLevels) {
    if (level.stippleSize == stippleSize) return level;
  }
  return kLevels[0];
}

// The round dot: per stipple size, the first and last column drawn in each block row.
struct DotRow {
  int first, last;
};
inline std::vector<DotRow> RoundDot(int stippleSize) {
  switch (stippleSize) {
    case 8: return {{2, 5}, {1, 6}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {1, 6}, {2, 5}};
    case 6: return {{1, 4}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {1, 4}};
    case 4: return {{1, 2}, {0, 3}, {0, 3}, {1, 2}};
    default: return {};
  }
}

// The eight neighbours, in the order every flood and smear visits them: (dx, dy) of directions
// 1..8, upper left first, clockwise.
struct Step {
  int dx, dy;
};
inline constexpr std::array<Step, 8> kDirections = {
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// The pixels the smart clean fills at one corner of a stipple, offsets from its centre, in the
// order they are filled: the shared set, then (size 8 only) the own set.
struct CornerPixels {
  std::vector<Step> shared;
  std::vector<Step> own;
};
// Corners in the order upper left, upper right, lower left, lower right.
inline std::array<CornerPixels, 4> SmartCleanCorners(int stippleSize) {
  switch (stippleSize) {
    case 4: return {{{{{-2, -2}}, {}}, {{{1, -2}}, {}}, {{{-2, 1}}, {}}, {{{1, 1}}, {}}}};
    case 6:
      return {{{{{-3, -3}, {-2, -3}, {-3, -2}}, {}},
               {{{2, -3}, {1, -3}, {2, -2}}, {}},
               {{{-3, 2}, {-3, 1}, {-2, 2}}, {}},
               {{{2, 2}, {2, 1}, {1, 2}}, {}}}};
    case 8:
      return {{{{{-4, -4}, {-3, -4}, {-4, -3}}, {{-2, -4}, {-4, -2}}},
               {{{2, -4}, {3, -4}, {3, -3}}, {{1, -4}, {3, -2}}},
               {{{-4, 3}, {-4, 2}, {-3, 3}}, {{-4, 1}, {-2, 3}}},
               {{{3, 3}, {3, 2}, {2, 3}}, {{3, 1}, {1, 3}}}}};
    default: return {};
  }
}

// Captions of the long commands.
inline constexpr const char* kIdleCaptionStart = "Tessaro -";
inline constexpr const char* kReferenceDoneCaptionStart = "Tessaro - ";
inline constexpr const char* kGettingColors = "Getting Colors";
inline constexpr const char* kRedrawingStipples = "Redrawing Stipples";
inline constexpr const char* kFindingAreas = "Finding Paintable Areas";
inline constexpr const char* kSettingUpToPaint = "Setting Up to Paint";
inline constexpr const char* kCleaningUp = "Cleaning Up, Please Wait...";
inline constexpr const char* kSettingUpCellNumbers = "Setting Up Cell Numbers";
inline constexpr const char* kFindingBordersFor = "Finding Borders and Numbers For ";
inline constexpr const char* kSavingReference = "Saving Symbol Reference File, Please Wait....";
inline constexpr const char* kSavingSheet = "Saving File, Please Wait....";
inline constexpr const char* kSavingChart = "Saving Color Chart, Please Wait...";

// The colour chart's fixed texts.
inline constexpr const char* kChartCaption = "Color Chart";
// The chart's fixed labels by control name.
inline const std::vector<std::pair<std::string, std::string>> kChartFixedLabels = {
    {"Label1", "Color Chart For"}, {"Label2", "Contains"},        {"Label3", "Colors"},
    {"Label4", "There are"},       {"Label5", "areas to paint."}, {"Label24", "Name"}};
// Row 24 shows the digit zero, like the symbol of paint 24 on the sheet.
inline const std::vector<std::string> kChartRowMarks = {
    "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "A.", "B.", "C.", "D.",
    "E.", "F.", "G.", "H.", "I.", "J.", "K.", "L.", "M.", "N.", "0.", "P.", "R.",
    "S.", "T.", "U.", "W.", "X.", "Y.", "Z.", "a.", "c.", "d.", "e.", "f.", "g.",
    "k.", "m.", "n.", "r.", "s.", "t.", "u.", "w.", "x.", "y.", "z."};

}  // namespace tessaro::documented
