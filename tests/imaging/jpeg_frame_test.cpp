/*
 * Builds tiny JPEG files byte by byte and checks which entropy coding is read from their markers,
 * and how small a Huffman-coded file of a given size can be. The files hold markers and headers
 * without real image data, so the answer has to come from walking the segments.
 */
#include "imaging/jpeg_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_folders.h"

namespace tessaro {
namespace {

// The big-endian length counts its own two bytes but not the marker: 6 bytes of data give 00 08.
std::string Segment(unsigned char marker, const std::string& data) {
  const std::size_t length = data.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         data;
}

TEST(JpegFrame, FindsHowThePixelsAreCoded) {
  const std::string start = "\xFF\xD8";
  const std::string app0 = Segment(0xE0, "JFIF\0\1\1\0\0\1\0\1\0\0");
  const std::string tables =
      Segment(0xDB, std::string(65, '\1')) + Segment(0xC4, std::string(20, '\2'));
  // The explicit length keeps the two zero bytes, at which a plain C string would end.
  const std::string frame = std::string("\x08\x01\x00\x02\x00\x03", 6);
  const struct {
    const char* name;
    std::string bytes;
    JpegCoding coding;
  } cases[] = {
      {"baseline", start + app0 + tables + Segment(0xC0, frame), JpegCoding::Huffman},
      {"progressive", start + app0 + Segment(0xC2, frame), JpegCoding::Huffman},
      {"fill bytes before a marker", start + "\xFF\xFF" + Segment(0xC1, frame).substr(1),
       JpegCoding::Huffman},
      {"arithmetic", start + app0 + Segment(0xC9, frame), JpegCoding::Arithmetic},
      {"no frame before the scan", start + app0 + Segment(0xDA, "x"), JpegCoding::Unknown},
      {"cut off in a segment", start + app0.substr(0, 8), JpegCoding::Unknown},
      {"no JPEG", "BM" + app0, JpegCoding::Unknown},
  };
  // The cases share one file name, so the answer depends on the content alone.
  testing::TemporaryFolder folder;
  for (const auto& c : cases) {
    testing::WriteFile(folder / "photo.jpg", c.bytes);
    EXPECT_EQ(ReadJpegCoding(folder / "photo.jpg"), c.coding) << c.name;
  }
}

TEST(JpegFrame, NeedsABitForEachBlockOfThirtyTwoPixelsSquare) {
  // Sides are divided by 32 and rounded down: 65500 / 32 gives 2046. For 512 x 512 that makes 16 *
  // 16 = 256 blocks, or 32 bytes, and a side of 31 holds no whole block, so the bound is 0.
  EXPECT_EQ(FewestHuffmanJpegBytes(65500, 65500), 2046 * 2046 / 8);
  EXPECT_EQ(FewestHuffmanJpegBytes(512, 512), 32);
  EXPECT_EQ(FewestHuffmanJpegBytes(31, 4000), 0);
}

}  // namespace
}  // namespace tessaro
