#include "imaging/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace tessaro {

namespace {

// The compression, measured on the Hard pictures (3840 x 2560): zlib levels 1 to 3 take the same
// time within the noise, level 3 makes the smallest files of them (level 6 takes twice the time).
// The rows are stored unfiltered: the sub and up filters cost a pass over every row and made the
// mostly white sheet larger, the reference painting smaller, about the same in all.
constexpr int kLevel = 3;
constexpr std::uint8_t kNoFilter = 0;

// Uncompressed bytes of a segment, and how many segments are compressed at a time.
constexpr std::size_t kSegmentBytes = std::size_t{1} << 20;
constexpr std::size_t kSegmentsInFlight = 4;

void Put32(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

Status CannotWrite(const std::filesystem::path& path, const std::string& reason) {
  return Status::Error("Cannot write " + path.string() + ": " + reason);
}

// Turns the segment's rows, each its filter byte and then blue, green and red of every pixel as
// the bands store them, into the file's order of red, green and blue, then compresses them as
// raw deflate blocks that end on a byte boundary without ending the stream, so that segments
// compressed apart follow one another in one stream.
PngBandWriter::Segment CompressSegment(std::vector<std::uint8_t> raw, std::size_t rowBytes) {
  for (std::size_t row = 0; row < raw.size(); row += 1 + rowBytes) {
    std::uint8_t* const pixels = raw.data() + row + 1;
    for (std::size_t i = 0; i < rowBytes; i += 3) std::swap(pixels[i], pixels[i + 2]);
  }
  PngBandWriter::Segment segment;
  segment.rawSize = raw.size();
  segment.adler = static_cast<std::uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size())));
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return segment;
  }
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(raw.size())) + 16);
  stream.next_in = raw.data();
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_SYNC_FLUSH);
  const bool done = result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  if (done) segment.blocks = std::move(out);
  return segment;
}

}  // namespace

PngBandWriter::PngBandWriter(std::filesystem::path path, int width, int height)
    : file_(std::move(path), AtomicFile::Sync::ToCache), width_(width), height_(height) {}

// A writer given up half way waits, through the futures, for the segments still being
// compressed; the workers use none of its members.
PngBandWriter::~PngBandWriter() = default;

Status PngBandWriter::open() {
  if (!cDIBSection::CanHold(width_, height_)) {
    return CannotWrite(file_.target(), "the picture is too large");
  }
  if (Status opened = file_.open(); !opened) return opened;
  static constexpr std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
  file_.write(kSignature, sizeof kSignature);
  std::uint8_t header[13] = {};
  Put32(header, static_cast<std::uint32_t>(width_));
  Put32(header + 4, static_cast<std::uint32_t>(height_));
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB; compression, filter method and interlace 0
  writeChunk("IHDR", header, sizeof header);
  // The zlib stream's header: deflate with a 32 KB window, no preset dictionary.
  static constexpr std::uint8_t kZlibHeader[] = {0x78, 0x5E};
  writeChunk("IDAT", kZlibHeader, sizeof kZlibHeader);
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width_);
  segmentRows_ = std::max<std::size_t>(1, kSegmentBytes / (1 + rowBytes));
  startSegment();
  opened_ = true;
  return Status::Ok();
}

void PngBandWriter::startSegment() {
  segment_.clear();
  segment_.reserve(segmentRows_ * (1 + 3 * static_cast<std::size_t>(width_)));
}

void PngBandWriter::write(const cDIBSection& band) {
  if (!opened_ || band.Width() != width_ || band.Height() > height_ - rowsWritten_) {
    wrongBand_ = true;
    return;
  }
  // The band stores its bottom row first.
  const std::uint8_t* const bits = band.DIBSectionBitsPtr();
  for (int y = band.Height() - 1; y >= 0; --y) {
    writeRow(bits + static_cast<std::size_t>(y) * band.BytesPerScanLine());
  }
}

void PngBandWriter::writeRow(const std::uint8_t* bgr) {
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width_);
  const std::size_t at = segment_.size();
  segment_.resize(at + 1 + rowBytes);
  segment_[at] = kNoFilter;
  std::memcpy(segment_.data() + at + 1, bgr, rowBytes);
  ++rowsWritten_;
  if (rowsWritten_ % segmentRows_ == 0 || rowsWritten_ == height_) {
    if (compressing_.size() == kSegmentsInFlight) {
      writeSegment(compressing_.front().get());
      compressing_.pop_front();
    }
    // On a worker thread where one can be had, else when its turn comes to be written.
    compressing_.push_back(std::async(std::launch::async | std::launch::deferred, CompressSegment,
                                      std::move(segment_), rowBytes));
    startSegment();
  }
}

void PngBandWriter::writeSegment(Segment segment) {
  if (segment.blocks.empty()) {
    compressionFailed_ = true;
    return;
  }
  adler_ = static_cast<std::uint32_t>(
      adler32_combine(adler_, segment.adler, static_cast<z_off_t>(segment.rawSize)));
  writeChunk("IDAT", segment.blocks.data(), segment.blocks.size());
}

void PngBandWriter::writeChunk(const char* type, const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[8];
  Put32(head, static_cast<std::uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::uint8_t tail[4];
  Put32(tail, static_cast<std::uint32_t>(crc));
  file_.write(head, sizeof head);
  if (size > 0) file_.write(data, size);
  file_.write(tail, sizeof tail);
}

Status PngBandWriter::commit() {
  for (; !compressing_.empty(); compressing_.pop_front()) {
    writeSegment(compressing_.front().get());
  }
  if (wrongBand_ || !opened_ || rowsWritten_ != height_) {
    return CannotWrite(file_.target(), "the bands do not make up the picture");
  }
  if (compressionFailed_) return CannotWrite(file_.target(), "the picture cannot be compressed");
  // An empty last block ends the deflate stream, the checksum the zlib stream.
  std::uint8_t end[6] = {0x03, 0x00};
  Put32(end + 2, adler_);
  writeChunk("IDAT", end, sizeof end);
  writeChunk("IEND", nullptr, 0);
  return file_.commit();
}

Status SavePngFile(const cDIBSection& image, const std::filesystem::path& path) {
  if (image.empty()) return CannotWrite(path, "the picture is empty");
  PngBandWriter writer(path, image.Width(), image.Height());
  if (Status opened = writer.open(); !opened) return opened;
  writer.write(image);
  return writer.commit();
}

}  // namespace tessaro
