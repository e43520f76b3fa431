#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program/program_data.h"
#include "program/status.h"

namespace tessaro {

// The largest number of paints a catalogue or a palette may hold (paint indices are 16-bit).
inline constexpr int kMaxPaints = 32767;

// Reads the catalogue "tessaropaint.csv" into MasterColors: a count, then that many records of
// red, green, blue, manufacturer, part number and colour name. Further lines that read as paint
// records mean the count is too small, and the file is refused; any other text after the last
// record is ignored. A missing or malformed file leaves the program data unchanged and returns
// an error naming the file, the line and what is wrong.
Status LoadMasterColors(const std::filesystem::path& path, ProgramData& data);

// Derives PaintSets from MasterColors, all unselected: one set per distinct manufacturer name in
// the order of first occurrence; every record with an empty name gets a set of its own.
void BuildPaintSets(ProgramData& data);

// Clears PaintColors, then selects the paint sets named by the lines of the paint list and
// appends their paints: the sets in the order of the lines, the paints of a set in catalogue
// order (a name listed twice adds its paints twice). A missing list is created holding the
// first paint set, which becomes the selection, and PaintColors stays empty; without any paint
// set the new list is empty.
Status LoadPaintList(const std::filesystem::path& path, ProgramData& data);

// Writes the names of the selected paint sets, one a line, in PaintSets order.
Status SavePaintList(const std::filesystem::path& path, const ProgramData& data);

// Rebuilds PaintColors from the selected paint sets: the sets in PaintSets order, the paints of
// a set in catalogue order.
void LoadColors(ProgramData& data);

// The moves between "Paint Sets" and "Selected Sets" of the Paint Shop and the colour matcher.
enum class SetTransfer { Add, Remove };
// Adds (selects) or removes (deselects) the first paint set of that name; an empty or unknown
// name changes nothing. Removing is refused, returning false, while the selected sets' list
// shows a single entry (listedSelected).
bool TransferPaintSet(std::vector<PaintSet>& paintSets, SetTransfer transfer,
                      const std::string& name, int listedSelected);
// The names of the selected paint sets in paint-set order (paintSets used from slot 1).
std::vector<std::string> SelectedSetNames(const std::vector<PaintSet>& paintSets);

}  // namespace tessaro
