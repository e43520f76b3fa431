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
  // The buffer's size limit keeps every field within 32 bits.
  const auto imageSize = static_cast<std::uint32_t>(image.imageSize());
  std::array<std::uint8_t, kBitmapHeaderSize> header{};  // unlisted fields stay 0
  std::uint8_t* const bytes = header.data();
  Put16(bytes + 0, 19778);  // "BM"
  Put32(bytes + 2, kBitmapHeaderSize + imageSize);
  Put32(bytes + 10, kBitmapHeaderSize);  // the pixels follow the headers: no colour table
  Put32(bytes + 14, 40);
  Put32(bytes + 18, static_cast<std::uint32_t>(image.Width()));
  Put32(bytes + 22, static_cast<std::uint32_t>(image.Height()));  // positive: bottom-up rows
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
  file.write(header.data(), header.size());
  // The buffer holds the rows exactly as the file stores them.
  file.write(image.DIBSectionBitsPtr(), image.imageSize());
  return file.commit();
}

Status SaveCanvasAsBitmap(const Canvas& canvas, const std::filesystem::path& path) {
  if (canvas.empty()) return CannotWrite(path, "the picture is empty");
  cDIBSection image;
  if (!image.copyFromCanvas(canvas)) return CannotWrite(path, "the picture is too large");
  return SaveBitmapFile(image, path);
}

}  // namespace tessaro
