#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/photo_geometry.h"
#include "imaging/photo_import.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// Decodes a BMP, PNG or JPEG photo. A BMP's size is taken from its header (ReadBmpSize), which
// must fit the file before anything is decoded; other formats give the decoder's size, turned
// as the photo's orientation tag says. Photos whose decoded picture would take more than
// kMaxDecodedBytes are decoded downscaled where the format can do so cheaply (JPEG) and refused
// as too large otherwise. A file that is no readable picture, or whose decoder reports missing
// or damaged pixel data (a cut-off JPEG), gets a message naming it; photo is then unchanged.
// Whatever else the decoder says about a photo it read is returned through warnings when asked
// for, one message each.
Status DecodePhoto(const std::filesystem::path& path, Photo& photo,
                   std::vector<std::string>* warnings = nullptr);

// Decodes the photo at path, the file the user picked, and puts it on the work canvas
// (LoadNewPicture). On failure nothing changes. The decoder's warnings about a photo it read
// are returned through warnings when asked for.
Status ImportPhoto(ProgramData& data, const std::filesystem::path& path, ScreenSize screen,
                   Progress& progress, PhotoGeometry* geometry = nullptr,
                   std::vector<std::string>* warnings = nullptr);

}  // namespace tessaro
