#pragma once

#include <filesystem>

#include "program/grid.h"
#include "program/paint_record.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// A stipple picture as a stipple file holds it.
struct StipplePicture {
  Palette paints;
  Grid<StippleCell> grid;  // (0..columns, 0..rows), used from 1
  int columns = 0;
  int rows = 0;
  int maxFinalColors = 0;
};

// The grid a stipple file must hold to belong to the current photo and difficulty.
struct StippleGridShape {
  int columns = 0;
  int rows = 0;
  int stippleSize = 0;
  int halfStippleSize = 0;
};
StippleGridShape CurrentGridShape(const ProgramData& data);

// Writes a stipple file: the header (palette count, columns, rows, final paint count), one line
// per paint (red, green, blue, colour name, tally, paint set, part number) and one line per
// stipple, row by row (area, paint, x, y); lines end with CR LF. A palette holding mixed paints
// adds their recipes after the last stipple: the line "Recipes" with the number of mixed paints,
// then one line per mixed paint in the palette's order (its index, the number of its paints, and
// for each of them parts, red, green, blue, colour name, paint set, part number), e.g.
//   "Recipes",1
//   3,2,2,120,90,70,"Barn Wood","FolkArt","936",1,250,250,245,"Wicker White","FolkArt","901"
// A palette without mixes writes nothing more. The file is replaced atomically.
Status WriteStippleFile(const std::filesystem::path& path, const Palette& paints,
                        const Grid<StippleCell>& grid, int columns, int rows, int maxFinalColors);

// Reads a stipple file that must fit shape and be one the program can draw: the header's grid
// size equals the shape's, the palette holds at least 1 paint and no more than the grid has
// stipples, the final paint count is at least 16 (a template of more paints gives its paint
// count), each tally counts at most the grid's stipples, every stipple's paint lies in the
// palette and its centre where the shape puts it, and the recipes after the stipples (if any)
// are laid out as the writer gives them, each of 2 or 3 paints of 1 to 6 parts. A file that does
// not fit, is cut short or holds a malformed number is refused with a message naming the file and
// the line; picture is then unchanged.
Status ReadStippleFile(const std::filesystem::path& path, const StippleGridShape& shape,
                       StipplePicture& picture);

// True when the stipple file of the current photo and difficulty exists.
bool StippleFileExists(const ProgramData& data);

// The touch-up editor's save: writes its palette and grid with the current grid size and final
// paint count to the stipple file of the current photo and difficulty, creating the folder
// "Saved Stipples" when it is missing.
Status SaveStipples(const ProgramData& data, const Palette& paints, const Grid<StippleCell>& grid);

// "Load Stipple Picture": reads the stipple file of the current photo and difficulty into
// PaintColors, StipplePaints, StippleGrid and MaxFinalColors (CellGrid is reallocated), makes
// the work canvas black and redraws the stipple picture. A file that does not fit changes
// nothing.
Status LoadStipples(ProgramData& data, Progress& progress);

}  // namespace tessaro
