#pragma once

#include <cstdint>
#include <string>

#include "program/canvas.h"

namespace tessaro::testing {

// The bytes of an uncompressed 24-bit BMP file holding the canvas. With topDown the header
// gives a negative height and the rows are stored top row first, as such files do.
std::string MakeBmp(const Canvas& picture, bool topDown = false);

// Overwrites the header's width and height fields (bytes 18 to 25) of BMP bytes.
void SetBmpHeaderSize(std::string& bmp, std::int32_t width, std::int32_t height);

}  // namespace tessaro::testing
