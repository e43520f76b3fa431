/*
 * Checks the header fields and the file's size, reads all stored rows in one go, then converts
 * them into canvas rows from the top down. The pixels go into a local canvas that is moved to the
 * caller's only at the very end, so each early return leaves the caller's canvas untouched.
 */
#include "imaging/plain_bitmap.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

namespace tessaro {

namespace {

constexpr std::size_t kHeadersSize = 54;  // file header (14) and information header (40)
// The information headers whose first 40 bytes mean the same: the later ones add colour masks,
// which uncompressed pixels do not use, and colour space fields, which leave the bytes as they are.
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kInfoHeaderV4 = 108;
constexpr std::uint32_t kInfoHeaderV5 = 124;

// Reads a little-endian number of up to four bytes, last byte first, at any alignment: the bytes
// 0x36, 0x04 give 0x04 << 8 | 0x36 = 1078.
std::uint32_t Unsigned(const std::uint8_t* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

}  // namespace

bool ReadPlainBitmap(const std::filesystem::path& path, Canvas& pixels) {
  std::ifstream in(path, std::ios::binary);
  std::uint8_t header[kHeadersSize];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  const auto width = static_cast<std::int32_t>(Unsigned(header + 18, 4));
  const auto height = static_cast<std::int32_t>(Unsigned(header + 22, 4));
  const std::uint32_t pixelsAt = Unsigned(header + 10, 4);
  const std::uint32_t infoSize = Unsigned(header + 14, 4);
  if (header[0] != 'B' || header[1] != 'M' ||
      (infoSize != kInfoHeader && infoSize != kInfoHeaderV4 && infoSize != kInfoHeaderV5) ||
      Unsigned(header + 26, 2) != 1 || Unsigned(header + 28, 2) != 24 ||
      Unsigned(header + 30, 4) != 0 || width <= 0 || height == 0 ||
      height == std::numeric_limits<std::int32_t>::min() || pixelsAt < 14 + infoSize) {
    return false;
  }
  const bool topDown = height < 0;
  const std::int64_t rows = topDown ? -std::int64_t{height} : height;
  // Stored rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of pixels and a
  // stride of (15 + 3) & ~3 = 16.
  const std::int64_t stride = (3 * std::int64_t{width} + 3) & ~std::int64_t{3};
  // Given an error code, file_size reports a failure there instead of throwing.
  std::error_code error;
  const auto fileSize = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
  if (error || pixelsAt + stride * rows > fileSize ||
      rows * width > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }

  std::vector<std::uint8_t> stored(static_cast<std::size_t>(stride * rows));
  if (!in.seekg(pixelsAt) || !in.read(reinterpret_cast<char*>(stored.data()),
                                      static_cast<std::streamsize>(stored.size()))) {
    return false;
  }
  Canvas canvas(width, static_cast<int>(rows));
  ColorValue* target = canvas.data();
  for (std::int64_t y = 0; y < rows; ++y) {
    // Of 10 rows stored bottom-up, canvas row 0 comes from stored row 9; stored top-down, from row
    // 0.
    const std::int64_t storedRow = topDown ? y : rows - 1 - y;
    // Starting each row from its own offset skips the padding behind the row before it.
    const std::uint8_t* bytes = stored.data() + storedRow * stride;
    for (std::int32_t x = 0; x < width; ++x, bytes += 3) {
      *target++ = RGB(bytes[2], bytes[1], bytes[0]);
    }
  }
  pixels = std::move(canvas);
  return true;
}

}  // namespace tessaro
