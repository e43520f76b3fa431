#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <vector>

#include "imaging/dib_section.h"
#include "program/atomic_file.h"
#include "program/status.h"

namespace tessaro {

// The colours of a picture in the order of their first pixel, up to 256 of them, each with its
// index: the palette of an 8-bit palette PNG.
class PngPalette {
 public:
  static constexpr int kMostColors = 256;

  PngPalette();
  // Writes the index of each of the width pixels at bgr (blue, green and red bytes) to indices,
  // taking in the colours not seen before; false when a pixel's colour would be one too many.
  // bgrAbove and indicesAbove, when not null, are the row above and its indices: runs of pixels
  // that repeat it take its indices.
  bool indexRow(const std::uint8_t* bgr, const std::uint8_t* bgrAbove, int width,
                std::uint8_t* indices, const std::uint8_t* indicesAbove);
  // The colours' red, green and blue bytes in the order of their indices, as PLTE stores them.
  const std::vector<std::uint8_t>& rgb() const { return rgb_; }

 private:
  static constexpr std::size_t kSlots = 1024;  // a power of two, four times the colours
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // no colour of 24 bits
  int indexOf(std::uint32_t color);

  std::vector<std::uint32_t> slotColors_;
  std::vector<std::uint8_t> slotIndices_;
  std::vector<std::uint8_t> rgb_;
};

// Writes a PNG file of a picture band by band, top rows first: each band is a picture of the full
// width holding the rows just below those written before. A picture of at most 256 colours
// becomes an 8-bit palette PNG, one byte a pixel, a picture of more colours a 24-bit RGB PNG;
// both decode to the band's colours exactly. The rows are compressed as they come, a few
// segments of rows at a time on worker threads, so the picture is never held whole; the segments
// are fixed by the picture's width alone, so the file does not depend on the bands nor on the
// threads. The palette goes before the image data and is complete only after the last row: the
// compressed palette rows, small for the flat pictures that fit a palette, wait in memory until
// commit. The first row with a 257th colour turns the rows taken before into RGB rows, and from
// then on the file is written as the rows come. The target is replaced only when the whole file
// was written, and the error names the path and the reason.
class PngBandWriter {
 public:
  PngBandWriter(std::filesystem::path path, int width, int height);
  ~PngBandWriter();
  PngBandWriter(const PngBandWriter&) = delete;
  PngBandWriter& operator=(const PngBandWriter&) = delete;

  Status open();
  // Appends the band's rows; a band of another width is refused at commit.
  void write(const cDIBSection& band);
  // Ends the compressed data and renames the file over the target once every row was written.
  Status commit();

  // A segment of rows compressed on its own: its deflate blocks, ending on a byte, and
  // the checksum of its uncompressed bytes. Empty blocks when the compressor failed.
  struct Segment {
    std::vector<std::uint8_t> blocks;
    std::uint32_t adler = 0;
    std::size_t rawSize = 0;
  };

 private:
  // A row of the band and the band's row above it, null for the band's top row.
  void writeRow(const std::uint8_t* bgr, const std::uint8_t* bgrAbove);
  void startSegment();
  void compressSegment(std::vector<std::uint8_t> rows);
  void takeSegment(Segment segment);
  void changeToRgb();
  void writeHeader();
  void writeSegment(Segment segment);
  void writeChunk(const char* type, const std::uint8_t* data, std::size_t size);

  AtomicFile file_;
  int width_;
  int height_;
  int rowsWritten_ = 0;
  bool opened_ = false;
  bool wrongBand_ = false;  // a band that does not fit the picture
  bool compressionFailed_ = false;
  bool indexed_ = true;  // palette rows until a row brings a colour too many
  PngPalette palette_;
  std::size_t segmentRows_ = 0;  // rows of the picture per segment
  // Rows, each its filter byte and then the pixels' palette indices, or the band's BGR bytes.
  std::vector<std::uint8_t> segment_;
  std::deque<std::future<Segment>> compressing_;
  std::vector<Segment> held_;  // compressed palette rows, waiting for the whole palette
  std::uint32_t adler_ = 1;  // of all the image data written so far
};

// Writes the picture as a palette or RGB PNG file as PngBandWriter does, atomically like
// SaveBitmapFile.
Status SavePngFile(const cDIBSection& image, const std::filesystem::path& path);

}  // namespace tessaro
