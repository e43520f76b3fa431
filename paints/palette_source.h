#pragma once

#include <string_view>

#include "program/program_data.h"
#include "program/status.h"

namespace tessaro {

// Where the selectable palette comes from before a conversion: the paints of the selected paint
// sets (paint-set mode) or the paints of one template (template mode, UseTemplateMode). The
// Paint Shop switches the mode; these operations need no Paint Shop window.

// The title of the message that shows a template refused as a palette.
inline constexpr std::string_view kUnableToContinue = "Unable To Continue";

// The final paint count for a template of count paints: the larger of count and the value of the
// Final Paints menu item that carries the check mark (0 when none does). A template therefore
// never has fewer final paints than it holds.
int SetMaxFinalColors(int count, int checkedFinalPaints);

// Loads template name into PaintColors and sets MaxFinalColors by SetMaxFinalColors. A template
// holding no paints is refused with "The Selected Template Has NO Paints Assigned!"; a missing or
// malformed template file with a message naming the file. After a refusal PaintColors is empty,
// so no conversion runs with paints the user did not choose, and MaxFinalColors is unchanged.
Status LoadTemplateColors(ProgramData& data, const std::string& name);

// Rebuilds the selectable palette from the Paint Shop's current mode: LoadColors in paint-set
// mode, LoadTemplateColors of CurrentTemplateName in template mode.
Status RestorePaintColors(ProgramData& data);

}  // namespace tessaro
