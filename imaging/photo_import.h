#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "imaging/photo_geometry.h"
#include "program/canvas.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// A decoded photo: its pixels and its size as the file states it (for a BMP the header's).
struct Photo {
  std::filesystem::path path;  // the file the user picked
  Canvas pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The name that every saved file of a photo carries: its file name up to the first ".".
std::string PhotoNameOf(const std::string& fileName);

// Puts a new photo on the work canvas for the current stipple size: fits it to the screen, keeps
// it scaled to the canvas size in CaptureFrame, draws it onto WorkFrame, sizes BackFrame and
// PixelPaintMap (all 0) to the canvas, records the photo's path, name and geometry, sets
// PhotoLoaded and shows "Tessaro - " + PhotoName as the caption. A photo too narrow or too flat
// for one stipple in either direction is refused and nothing changes. The geometry used, which
// gives the main window's size, is returned through geometry when asked for.
Status LoadNewPicture(ProgramData& data, const Photo& photo, ScreenSize screen, Progress& progress,
                      PhotoGeometry* geometry = nullptr);

// Draws CaptureFrame's picture, scaled to CaptureFrame's size, at (0, 0) of WorkFrame, replacing
// what the work canvas showed there.
void RefreshPhotoImage(ProgramData& data);

}  // namespace tessaro
