/*
 * Loads a whole BMP file into memory and decodes header fields and pixels on request. Reads go
 * through byte(), which throws when the offset lies past the end. Pixel access assumes a 54-byte
 * header, 24-bit colour and rows stored bottom up.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "program/color.h"
#include "support/test_folders.h"

namespace tessaro::testing {

// A BMP file as written by the program, read back for its size and pixels.
class BmpFile {
 public:
  explicit BmpFile(const std::filesystem::path& path) : bytes_(ReadFile(path)) {}
  std::size_t size() const { return bytes_.size(); }
  std::uint32_t field(std::size_t offset) const {
    std::uint32_t value = 0;
    // The lowest byte comes first in the file, so the loop starts from the highest.
    for (int i = 3; i >= 0; --i) value = value << 8 | byte(offset + static_cast<std::size_t>(i));
    return value;
  }
  int width() const { return static_cast<int>(field(18)); }
  int height() const { return static_cast<int>(field(22)); }
  ColorValue pixel(int x, int y) const {
    // Rows are padded to a multiple of 4 bytes: width 5 gives (15 + 3) & ~3 = 16.
    const std::size_t stride = (3 * static_cast<std::size_t>(width()) + 3) & ~std::size_t{3};
    const std::size_t at = 54 + static_cast<std::size_t>(height() - 1 - y) * stride + 3 * x;
    return RGB(byte(at + 2), byte(at + 1), byte(at));
  }

 private:
  std::uint32_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_.at(at)); }
  std::string bytes_;
};

}  // namespace tessaro::testing
