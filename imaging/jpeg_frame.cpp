#include "imaging/jpeg_frame.h"

#include <fstream>

namespace tessaro {

JpegCoding ReadJpegCoding(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const auto next = [&in] { return in.get(); };
  if (next() != 0xFF || next() != 0xD8) return JpegCoding::Unknown;
  for (;;) {
    int marker = next();
    if (marker != 0xFF) return JpegCoding::Unknown;
    while (marker == 0xFF) marker = next();  // fill bytes
    if (marker == std::char_traits<char>::eof()) return JpegCoding::Unknown;
    // Markers without a segment: restart marks and TEM.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    // Frame headers are C0 to CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // conditioning); from C9 on they are arithmetic-coded.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return marker >= 0xC9 ? JpegCoding::Arithmetic : JpegCoding::Huffman;
    }
    if (marker == 0xD9 || marker == 0xDA) return JpegCoding::Unknown;  // no frame before
    const int high = next();
    const int low = next();
    if (low == std::char_traits<char>::eof()) return JpegCoding::Unknown;
    const int length = high << 8 | low;
    if (length < 2) return JpegCoding::Unknown;
    in.seekg(length - 2, std::ios::cur);
    if (!in) return JpegCoding::Unknown;
  }
}

std::int64_t FewestHuffmanJpegBytes(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t kPixelsPerCoarsestBlock = 8 * 4;
  return (width / kPixelsPerCoarsestBlock) * (height / kPixelsPerCoarsestBlock) / 8;
}

}  // namespace tessaro
