/*
 * Builds a BMP file as a byte string: a zero-filled buffer of the final size, then the header
 * fields, then the pixel rows. The Put helpers write the low byte first on any machine and need
 * the buffer to be long enough already. Header fields not written stay 0.
 */
#include "support/bmp_fixture.h"

namespace tessaro::testing {

namespace {

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

std::string MakeBmp(const Canvas& picture, bool topDown) {
  const int width = picture.width();
  const int height = picture.height();
  // Padding to 4 bytes: width 2 gives (6 + 3) / 4 * 4 = 8, and the two spare bytes stay 0.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t dataOffset = 54;
  std::string bytes(dataOffset + rowBytes * height, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  PutU32(bytes, 10, dataOffset);
  PutU32(bytes, 14, 40);
  SetBmpHeaderSize(bytes, width, topDown ? -height : height);
  PutU16(bytes, 26, 1);
  PutU16(bytes, 28, 24);
  PutU32(bytes, 34, static_cast<std::uint32_t>(rowBytes * height));
  for (int y = 0; y < height; ++y) {
    // Bottom-up files start with the last row: at height 3, row 0 is stored as row 2.
    const int stored = topDown ? y : height - 1 - y;
    std::size_t at = dataOffset + rowBytes * stored;
    for (int x = 0; x < width; ++x) {
      const RgbComponents c = GetRgb(picture.pixel(x, y));
      bytes[at++] = static_cast<char>(c.blue);
      bytes[at++] = static_cast<char>(c.green);
      bytes[at++] = static_cast<char>(c.red);
    }
  }
  return bytes;
}

void SetBmpHeaderSize(std::string& bmp, std::int32_t width, std::int32_t height) {
  PutU32(bmp, 18, static_cast<std::uint32_t>(width));
  // A negative height keeps its two's complement bits, so -2 is stored as 0xFFFFFFFE. The pixel
  // data and size fields are left as they were.
  PutU32(bmp, 22, static_cast<std::uint32_t>(height));
}

}  // namespace tessaro::testing
