#pragma once

#include "app/main_window.h"
#include "imaging/photo_import.h"
#include "painting/paint_run.h"
#include "stipple/conversion.h"

namespace tessaro::testing {

// Loads photo into the started window at 16 final paints, changes it to stipples and paints it,
// leaving the window as "Paint It" does: the painting shown and the "Save" menu enabled. False
// when the photo could not be loaded or converted.
[[nodiscard]] inline bool PaintForSaving(Main& window, const Photo& photo) {
  ProgramData& data = window.data();
  data.MaxFinalColors = 16;
  SilentProgress progress;
  if (!LoadNewPicture(data, photo, {1280, 1024}, progress).ok() ||
      !ChangeToStipples(data, progress).ok()) {
    return false;
  }
  PaintStipplePicture(data, progress);
  window.showWorkFrame(true);
  window.SetupMenuItems(4);
  return true;
}

}  // namespace tessaro::testing
