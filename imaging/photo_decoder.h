#pragma once

#include <filesystem>

#include "imaging/photo_geometry.h"
#include "imaging/photo_import.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// Decodes a BMP, PNG or JPEG photo. A BMP's size is taken from its header (ReadBmpSize), which
// must fit the file before anything is decoded; other formats give the decoder's size, turned
// as the photo's orientation tag says. Photos beyond kMaxPhotoPixels are decoded downscaled
// where the format can do so cheaply (JPEG) and refused otherwise. A file that is no readable
// picture gets a message naming it; photo is then unchanged.
Status DecodePhoto(const std::filesystem::path& path, Photo& photo);

// Decodes the photo at path, the file the user picked, and puts it on the work canvas
// (LoadNewPicture). On failure nothing changes.
Status ImportPhoto(ProgramData& data, const std::filesystem::path& path, ScreenSize screen,
                   Progress& progress, PhotoGeometry* geometry = nullptr);

}  // namespace tessaro
