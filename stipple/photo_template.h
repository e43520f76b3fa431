#pragma once

#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// The conversion behind a template made from the photo: the photo is drawn afresh onto the work
// canvas and converted against every paint of the selected paint sets, keeping every paint the
// stipples use (no reduction to the final paint count). PaintColors then holds one paint per
// distinct colour the stipples were matched to, in the order the conversion first met them.
// KeepAllPaints is set only while the conversion runs. A refusal of the conversion (no photo, no
// paint set selected) is returned.
Status ConvertKeepingAllPaints(ProgramData& data, Progress& progress);

}  // namespace tessaro
