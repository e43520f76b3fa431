#include "paints/palette_source.h"

#include "paints/catalogue.h"

namespace tessaro {

void RestorePaintColors(ProgramData& data) {
  if (!data.UseTemplateMode) LoadColors(data);
}

}  // namespace tessaro
