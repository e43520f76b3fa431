#pragma once

#include <array>

namespace tessaro {

enum class Difficulty { None, Easy, Medium, Hard };

// How far a symbol's anchor lies left of and above its stipple's centre.
struct AnchorOffset {
  int a = 0;
  int b = 0;
};

// A value that grows with the touch-up editor's zoom: perZoom * zoom + offset.
struct ZoomLinear {
  int perZoom = 0;
  int offset = 0;
  int at(int zoom) const { return perZoom * zoom + offset; }
};

// How the touch-up editor writes a paint's symbol into a stipple's box: from which zoom on, in
// which point size, and where the text's top-left corner lies from the box's.
struct EditorSymbolLayout {
  int fromZoom = 0;
  ZoomLinear pointSize;
  ZoomLinear dx;
  ZoomLinear dy;
};

// Everything that depends on the difficulty, in one place.
struct Level {
  Difficulty difficulty = Difficulty::None;
  int stippleSize = 0;            // stipple pitch in work-canvas pixels
  int outputScale = 0;            // sheet pixels per canvas pixel of the output pictures
  int numberSpacing = 0;          // area pixels between two symbols of one area on the sheet
  AnchorOffset symbolAnchor;      // symbol anchor on the sheet, from the nearest stipple's centre
  int referenceSymbolOffset = 0;  // symbol offset inside a square of the reference painting
  int smallSpotThreshold = 0;     // a stipple showing its paint on fewer pixels is redrawn
  const char* fileWord = "";      // names the level in file names
  const char* cliName = "";       // names the level on the headless program's command line
  EditorSymbolLayout editorSymbol;
};

inline constexpr std::array<Level, 3> kLevels = {{
    {Difficulty::Easy, 8, 2, 600, {2, 3}, 2, 44, "Easy", "easy", {2, {4, -4}, {2, 0}, {1, 0}}},
    {Difficulty::Medium,
     6,
     3,
     800,
     {2, 3},
     2,
     24,
     "Medium",
     "medium",
     {3, {4, 0}, {2, -2}, {1, -4}}},
    {Difficulty::Hard,
     4,
     4,
     1000,
     {1, 2},
     1,
     12,
     "Difficult",
     "hard",
     {4, {2, 0}, {2, -6}, {1, -4}}},
}};

// The level of a difficulty; nullptr for none.
const Level* FindLevel(Difficulty difficulty);
// The level whose stipples have this size; nullptr for a size no level has.
const Level* FindLevelOfSize(int stippleSize);

// The level of a difficulty, Hard when none is chosen: without a difficulty the stipple files
// carry the word "Difficult".
const Level& LevelOrHard(Difficulty difficulty);
// The level of a stipple size, Easy for a size no level has.
const Level& LevelOfSizeOrEasy(int stippleSize);

}  // namespace tessaro
