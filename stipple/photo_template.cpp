/*
 * Prepares colours and canvas, then converts with KeepAllPaints set, holding the status so that
 * the flag is cleared after a failed conversion too.
 */
#include "stipple/photo_template.h"

#include "imaging/photo_import.h"
#include "paints/catalogue.h"
#include "stipple/conversion.h"

namespace tessaro {

Status ConvertKeepingAllPaints(ProgramData& data, Progress& progress) {
  data.KeepAllPaints = true;
  LoadColors(data);
  RefreshPhotoImage(data);
  progress.tick();
  data.ConversionDone = false;
  const Status converted = ApplyStipples(data, progress);
  data.KeepAllPaints = false;
  return converted;
}

}  // namespace tessaro
