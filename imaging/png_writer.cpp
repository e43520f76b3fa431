#include "imaging/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace tessaro {

namespace {

// The compression of RGB rows, measured on the Hard pictures (3840 x 2560): zlib levels 1 to 3
// take the same time within the noise, level 3 makes the smallest files of them (level 6 takes
// twice the time). The rows are stored unfiltered: the sub and up filters cost a pass over every
// row and made the mostly white sheet larger, the reference painting smaller, about the same in
// all.
constexpr int kLevel = 3;
// Palette rows, a third of the bytes, at level 1: on the Hard pictures of a 960 x 640 photo it
// took three quarters to four fifths of level 3's time, for files a sixth to a fifth larger,
// which still come to about 70 % of the RGB files. The run-length strategy was hardly faster on
// the sheet and made the reference painting more than twice as large: its symbols repeat from
// row to row.
constexpr int kPaletteLevel = 1;
constexpr std::uint8_t kNoFilter = 0;

// Uncompressed bytes of a segment of RGB rows, and how many segments are compressed at a time.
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

// Compresses the segment's rows, each its filter byte and then the pixels, as raw deflate blocks
// that end on a byte boundary without ending the stream, so that segments compressed apart follow
// one another in one stream. RGB rows come as blue, green and red of every pixel, as the bands
// store them, and are first turned into the file's order of red, green and blue.
PngBandWriter::Segment CompressSegment(std::vector<std::uint8_t> raw, int width, bool indexed) {
  if (!indexed) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    for (std::size_t row = 0; row < raw.size(); row += 1 + rowBytes) {
      std::uint8_t* const pixels = raw.data() + row + 1;
      for (std::size_t i = 0; i < rowBytes; i += 3) std::swap(pixels[i], pixels[i + 2]);
    }
  }
  PngBandWriter::Segment segment;
  segment.rawSize = raw.size();
  segment.adler = static_cast<std::uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size())));
  z_stream stream{};
  if (deflateInit2(&stream, indexed ? kPaletteLevel : kLevel, Z_DEFLATED, -15, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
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
  // Palette rows wait in memory until the file is written: they keep only their own bytes.
  if (indexed) out.shrink_to_fit();
  deflateEnd(&stream);
  if (done) segment.blocks = std::move(out);
  return segment;
}

// The rows a segment was compressed from; empty when its blocks do not inflate to them.
std::vector<std::uint8_t> Inflated(const PngBandWriter::Segment& segment) {
  std::vector<std::uint8_t> raw(segment.rawSize);
  z_stream stream{};
  if (segment.blocks.empty() || inflateInit2(&stream, -15) != Z_OK) return {};
  stream.next_in = const_cast<Bytef*>(segment.blocks.data());
  stream.avail_in = static_cast<uInt>(segment.blocks.size());
  stream.next_out = raw.data();
  stream.avail_out = static_cast<uInt>(raw.size());
  const int result = inflate(&stream, Z_SYNC_FLUSH);
  const bool whole = (result == Z_OK || result == Z_BUF_ERROR) && stream.avail_out == 0;
  inflateEnd(&stream);
  if (!whole) raw.clear();
  return raw;
}

// Palette rows, each its filter byte and one index a pixel, as the bands' BGR rows.
std::vector<std::uint8_t> BgrRows(const std::vector<std::uint8_t>& indexRows, int width,
                                  const std::vector<std::uint8_t>& paletteRgb,
                                  std::size_t capacity) {
  std::vector<std::uint8_t> rows;
  rows.reserve(std::max(capacity, indexRows.size() / (1 + width) * (1 + 3 * std::size_t(width))));
  for (std::size_t at = 0; at < indexRows.size(); at += 1 + static_cast<std::size_t>(width)) {
    rows.push_back(indexRows[at]);
    for (int x = 1; x <= width; ++x) {
      const std::uint8_t* const rgb = paletteRgb.data() + 3 * std::size_t{indexRows[at + x]};
      rows.insert(rows.end(), {rgb[2], rgb[1], rgb[0]});
    }
  }
  return rows;
}

}  // namespace

PngPalette::PngPalette() : slotColors_(kSlots, kEmpty), slotIndices_(kSlots, 0) {
  rgb_.reserve(3 * kMostColors);
}

int PngPalette::indexOf(std::uint32_t color) {
  constexpr std::uint32_t kMultiplier = 2654435761u;  // spreads near colours over the slots
  for (std::size_t slot = (color * kMultiplier) >> 22;; slot = (slot + 1) & (kSlots - 1)) {
    if (slotColors_[slot] == color) return slotIndices_[slot];
    if (slotColors_[slot] != kEmpty) continue;
    const int index = static_cast<int>(rgb_.size() / 3);
    if (index == kMostColors) return -1;
    slotColors_[slot] = color;
    slotIndices_[slot] = static_cast<std::uint8_t>(index);
    rgb_.insert(rgb_.end(), {static_cast<std::uint8_t>(color >> 16),
                             static_cast<std::uint8_t>(color >> 8),
                             static_cast<std::uint8_t>(color)});
    return index;
  }
}

bool PngPalette::indexRow(const std::uint8_t* bgr, const std::uint8_t* bgrAbove, int width,
                          std::uint8_t* indices, const std::uint8_t* indicesAbove) {
  // The pictures are flat: most runs of pixels repeat the row above, and most pixels have the
  // colour of the pixel before.
  constexpr int kRun = 16;
  std::uint32_t lastColor = kEmpty;
  std::uint8_t lastIndex = 0;
  for (int x = 0; x < width;) {
    const int end = std::min(width, x + kRun);
    if (bgrAbove != nullptr && end - x == kRun &&
        std::memcmp(bgr + 3 * x, bgrAbove + 3 * x, 3 * kRun) == 0) {
      std::memcpy(indices + x, indicesAbove + x, kRun);
      x = end;
      continue;
    }
    for (; x < end; ++x) {
      const std::uint8_t* const pixel = bgr + 3 * x;
      const std::uint32_t color = std::uint32_t{pixel[0]} | std::uint32_t{pixel[1]} << 8 |
                                  std::uint32_t{pixel[2]} << 16;
      if (color != lastColor) {
        const int index = indexOf(color);
        if (index < 0) return false;
        lastColor = color;
        lastIndex = static_cast<std::uint8_t>(index);
      }
      indices[x] = lastIndex;
    }
  }
  return true;
}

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
  const std::size_t rgbRowBytes = 3 * static_cast<std::size_t>(width_);
  segmentRows_ = std::max<std::size_t>(1, kSegmentBytes / (1 + rgbRowBytes));
  startSegment();
  opened_ = true;
  return Status::Ok();
}

void PngBandWriter::writeHeader() {
  std::uint8_t header[13] = {};
  Put32(header, static_cast<std::uint32_t>(width_));
  Put32(header + 4, static_cast<std::uint32_t>(height_));
  header[8] = 8;                 // bits per sample
  header[9] = indexed_ ? 3 : 2;  // palette or RGB; compression, filter method and interlace 0
  writeChunk("IHDR", header, sizeof header);
  if (indexed_) writeChunk("PLTE", palette_.rgb().data(), palette_.rgb().size());
  // The zlib stream's header: deflate with a 32 KB window, no preset dictionary, and the
  // compression level's class, fastest for the palette rows.
  const std::uint8_t zlibHeader[] = {0x78, static_cast<std::uint8_t>(indexed_ ? 0x01 : 0x5E)};
  writeChunk("IDAT", zlibHeader, sizeof zlibHeader);
}

void PngBandWriter::startSegment() {
  segment_.clear();
  const std::size_t pixelBytes = indexed_ ? 1 : 3;
  segment_.reserve(segmentRows_ * (1 + pixelBytes * static_cast<std::size_t>(width_)));
}

void PngBandWriter::write(const cDIBSection& band) {
  if (!opened_ || band.Width() != width_ || band.Height() > height_ - rowsWritten_) {
    wrongBand_ = true;
    return;
  }
  // The band stores its bottom row first.
  const std::uint8_t* const bits = band.DIBSectionBitsPtr();
  const std::size_t stride = static_cast<std::size_t>(band.BytesPerScanLine());
  for (int y = band.Height() - 1; y >= 0; --y) {
    const bool above = y + 1 < band.Height();
    writeRow(bits + y * stride, above ? bits + (y + 1) * stride : nullptr);
  }
}

void PngBandWriter::writeRow(const std::uint8_t* bgr, const std::uint8_t* bgrAbove) {
  const std::size_t at = segment_.size();
  if (indexed_) {
    const std::size_t stride = 1 + static_cast<std::size_t>(width_);
    segment_.resize(at + stride);
    segment_[at] = kNoFilter;
    std::uint8_t* const indices = segment_.data() + at + 1;
    // The row above is compared where both its pixels and its indices are at hand.
    const bool above = bgrAbove != nullptr && at > 0;
    if (!palette_.indexRow(bgr, above ? bgrAbove : nullptr, width_, indices,
                           above ? indices - stride : nullptr)) {
      segment_.resize(at);
      changeToRgb();
    }
  }
  if (!indexed_) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width_);
    segment_.resize(segment_.size() + 1 + rowBytes);
    std::uint8_t* const row = segment_.data() + segment_.size() - 1 - rowBytes;
    row[0] = kNoFilter;
    std::memcpy(row + 1, bgr, rowBytes);
  }
  ++rowsWritten_;
  if (rowsWritten_ % segmentRows_ == 0 || rowsWritten_ == height_) {
    compressSegment(std::exchange(segment_, {}));
    startSegment();
  }
}

void PngBandWriter::compressSegment(std::vector<std::uint8_t> rows) {
  if (compressing_.size() == kSegmentsInFlight) {
    takeSegment(compressing_.front().get());
    compressing_.pop_front();
  }
  // On a worker thread where one can be had, else when its turn comes to be taken.
  compressing_.push_back(std::async(std::launch::async | std::launch::deferred, CompressSegment,
                                    std::move(rows), width_, indexed_));
}

void PngBandWriter::takeSegment(Segment segment) {
  if (indexed_) {
    held_.push_back(std::move(segment));
  } else {
    writeSegment(std::move(segment));
  }
}

// The rows taken so far become RGB rows, compressed anew in the same segments, and the file
// is written from its header on.
void PngBandWriter::changeToRgb() {
  for (; !compressing_.empty(); compressing_.pop_front()) {
    held_.push_back(compressing_.front().get());
  }
  const std::vector<Segment> held = std::exchange(held_, {});
  const std::vector<std::uint8_t> partial = std::exchange(segment_, {});
  indexed_ = false;
  writeHeader();
  for (const Segment& segment : held) {
    const std::vector<std::uint8_t> indexRows = Inflated(segment);
    if (indexRows.empty()) {
      compressionFailed_ = true;
      continue;
    }
    compressSegment(BgrRows(indexRows, width_, palette_.rgb(), 0));
  }
  segment_ = BgrRows(partial, width_, palette_.rgb(),
                     segmentRows_ * (1 + 3 * static_cast<std::size_t>(width_)));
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
    takeSegment(compressing_.front().get());
  }
  if (wrongBand_ || !opened_ || rowsWritten_ != height_) {
    return CannotWrite(file_.target(), "the bands do not make up the picture");
  }
  if (indexed_) {
    writeHeader();
    for (Segment& segment : held_) writeSegment(std::move(segment));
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
