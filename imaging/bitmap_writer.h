#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "imaging/dib_section.h"
#include "program/canvas.h"
#include "program/status.h"

namespace tessaro {

inline constexpr int kBitmapHeaderSize = 54;  // file header (14) and information header (40)

// The 54 header bytes of a 24-bit BMP file of the picture: no colour table, bottom-up rows.
std::array<std::uint8_t, kBitmapHeaderSize> BitmapFileHeader(const cDIBSection& image);

// Writes the picture as a 24-bit BMP file, replacing any file at path only when the whole file
// was written; the error names the path and the reason.
Status SaveBitmapFile(const cDIBSection& image, const std::filesystem::path& path);

// Writes the canvas, at its own size, as a 24-bit BMP file like SaveBitmapFile.
Status SaveCanvasAsBitmap(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace tessaro
