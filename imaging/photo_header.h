#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "program/status.h"

namespace tessaro {

// Photos larger than this are decoded downscaled where the format allows it, else refused: the
// work picture is at most 960 x 768 pixels, so more only costs memory.
inline constexpr std::int64_t kMaxPhotoPixels = 64LL * 1024 * 1024;
// The most bytes a decoded photo may take: the pixel limit at the 4 bytes a pixel of the canvas
// made from it. Wider pixels (16-bit PNGs take 8 bytes) count with their own size.
inline constexpr std::int64_t kMaxDecodedBytes = kMaxPhotoPixels * 4;
// Sides claimed beyond this are not taken for a picture at all.
inline constexpr std::int32_t kMaxPhotoSide = 1 << 16;

// The size of a BMP picture as its information header gives it.
struct BmpSize {
  std::int32_t width = 0;
  std::int32_t height = 0;  // always positive; rows stored top-down are flagged instead
  bool topDown = false;
};

// The message that refuses a photo: names the file and what is wrong with it.
Status RefusePhoto(const std::filesystem::path& path, const std::string& what);

// True when the bytes begin like a BMP file ("BM").
bool HasBmpSignature(std::string_view firstBytes);

// Reads the width and height of a BMP file from its information header (bytes 18 to 25, signed
// little-endian 32-bit; 16-bit in the old 12-byte header). A negative height means the rows are
// stored top-down; the size is its absolute value. Refuses, with a message naming the file, a
// file that is no BMP, a size of 0 in either direction, sides beyond kMaxPhotoSide and an
// uncompressed file shorter than the rows its header announces.
Status ReadBmpSize(const std::filesystem::path& path, BmpSize& size);

}  // namespace tessaro
