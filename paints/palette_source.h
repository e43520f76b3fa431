#pragma once

#include "program/program_data.h"

namespace tessaro {

// Rebuilds the selectable palette from the Paint Shop's current choice before a new conversion:
// in paint-set mode the paints of the selected paint sets (LoadColors). In template mode the
// palette holds the current template's paints, which the template library loads.
void RestorePaintColors(ProgramData& data);

}  // namespace tessaro
