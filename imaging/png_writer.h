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

// Writes a 24-bit RGB PNG file of a picture band by band, top rows first: each band is a picture
// of the full width holding the rows just below those written before. The rows are compressed
// as they come, a few segments of rows at a time on worker threads, so the picture is never held
// whole; the segments are fixed by the picture's width alone, so the file does not depend on the
// bands nor on the threads. The target is replaced only when the whole file was written, and the
// error names the path and the reason.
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
  void writeRow(const std::uint8_t* bgr);
  void startSegment();
  void writeSegment(Segment segment);
  void writeChunk(const char* type, const std::uint8_t* data, std::size_t size);

  AtomicFile file_;
  int width_;
  int height_;
  int rowsWritten_ = 0;
  bool opened_ = false;
  bool wrongBand_ = false;  // a band that does not fit the picture
  bool compressionFailed_ = false;
  std::size_t segmentRows_ = 0;        // rows of the picture per segment
  std::vector<std::uint8_t> segment_;  // rows, each its filter byte and the band's BGR bytes
  std::deque<std::future<Segment>> compressing_;
  std::uint32_t adler_ = 1;  // of all the image data written so far
};

// Writes the picture as a 24-bit PNG file, atomically like SaveBitmapFile.
Status SavePngFile(const cDIBSection& image, const std::filesystem::path& path);

}  // namespace tessaro
