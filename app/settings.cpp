/*
 * Reloads the colours with LoadColors, but leaves data untouched in template mode.
 */
#include "app/settings.h"

#include "paints/catalogue.h"

namespace tessaro {

void RestorePaintColors(ProgramData& data) {
  if (!data.UseTemplateMode) LoadColors(data);
}

}  // namespace tessaro
