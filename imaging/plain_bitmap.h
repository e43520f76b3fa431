#pragma once

#include <filesystem>

#include "program/canvas.h"

namespace tessaro {

// Reads a BMP file of the plainest kind straight into a canvas of its size: the information
// header of 40 bytes (or its longer versions of 108 and 124), one plane, 24 bits a pixel, no
// compression, rows bottom-up or top-down,
// every row whole in the file. Its pixels are the blue, green and red bytes as they stand, as
// any decoder reads them. False, with pixels left alone, for every other file (colour tables,
// bit fields, compression, other headers, a short file), which the general decoder reads.
bool ReadPlainBitmap(const std::filesystem::path& path, Canvas& pixels);

}  // namespace tessaro
