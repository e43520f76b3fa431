#include "imaging/bitmap_writer.h"

#include "program/atomic_file.h"

namespace tessaro {

namespace {

void Put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  Put16(at, value);
  Put16(at + 2, value >> 16);
}

Status CannotWrite(const std::filesystem::path& path, const char* reason) {
  return Status::Error("Cannot write " + path.string() + ": " + reason);
}

}  // namespace

std::array<std::uint8_t, kBitmapHeaderSize> BitmapFileHeader(const cDIBSection& image) {
  return BitmapFileHeader(image.Width(), image.Height());
}

std::array<std::uint8_t, kBitmapHeaderSize> BitmapFileHeader(int width, int height) {
  // The buffer's size limit keeps every field within 32 bits.
  const auto imageSize = static_cast<std::uint32_t>(cDIBSection::StrideOf(width) * height);
  std::array<std::uint8_t, kBitmapHeaderSize> header{};  // unlisted fields stay 0
  std::uint8_t* const bytes = header.data();
  Put16(bytes + 0, 19778);  // "BM"
  Put32(bytes + 2, kBitmapHeaderSize + imageSize);
  Put32(bytes + 10, kBitmapHeaderSize);  // the pixels follow the headers: no colour table
  Put32(bytes + 14, 40);
  Put32(bytes + 18, static_cast<std::uint32_t>(width));
  Put32(bytes + 22, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
  Put16(bytes + 26, 1);
  Put16(bytes + 28, 24);
  Put32(bytes + 34, imageSize);
  return header;
}

Status SaveBitmapFile(const cDIBSection& image, const std::filesystem::path& path) {
  if (image.empty()) return CannotWrite(path, "the picture is empty");
  // Pictures are made again from the painting at any time, so saving one does not wait for the
  // disk (a sheet is 30 MB); the rename still never leaves a partial picture.
  AtomicFile file(path, AtomicFile::Sync::ToCache);
  if (Status opened = file.open(); !opened) return opened;
  const auto header = BitmapFileHeader(image);
  file.reserve(header.size() + image.imageSize());
  file.write(header.data(), header.size());
  // The buffer holds the rows exactly as the file stores them.
  file.write(image.DIBSectionBitsPtr(), image.imageSize());
  return file.commit();
}

BitmapBandWriter::BitmapBandWriter(std::filesystem::path path, int width, int height)
    : file_(std::move(path), AtomicFile::Sync::ToCache), width_(width), height_(height) {}

Status BitmapBandWriter::open() {
  if (!cDIBSection::CanHold(width_, height_)) {
    return CannotWrite(file_.target(), "the picture is too large");
  }
  if (Status opened = file_.open(); !opened) return opened;
  const auto header = BitmapFileHeader(width_, height_);
  file_.reserve(header.size() + static_cast<std::uint64_t>(cDIBSection::StrideOf(width_)) *
                                    static_cast<std::uint64_t>(height_));
  file_.write(header.data(), header.size());
  return Status::Ok();
}

void BitmapBandWriter::write(const cDIBSection& band) {
  if (band.Width() != width_ || band.Height() > height_ - rowsWritten_) {
    wrongBand_ = true;
    return;
  }
  file_.write(band.DIBSectionBitsPtr(), band.imageSize());
  rowsWritten_ += band.Height();
}

Status BitmapBandWriter::commit() {
  if (wrongBand_ || rowsWritten_ != height_) {
    return CannotWrite(file_.target(), "the bands do not make up the picture");
  }
  return file_.commit();
}

Status SaveCanvasAsBitmap(const Canvas& canvas, const std::filesystem::path& path) {
  if (canvas.empty()) return CannotWrite(path, "the picture is empty");
  cDIBSection image;
  if (!image.copyFromCanvas(canvas)) return CannotWrite(path, "the picture is too large");
  return SaveBitmapFile(image, path);
}

}  // namespace tessaro
