/*
 * Checks the first bytes of a BMP file and reports its size and row order without decoding pixels.
 * ReadBmpSize reads one fixed block, takes the fields from it by offset according to the header's
 * own length, then tests them in turn: size, bits a pixel, storage form and file length. Each
 * failed test returns through RefusePhoto, which gives the messages their common wording.
 */
#include "imaging/photo_header.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace tessaro {

namespace {

// Offsets in the file header and the information header that follows it.
constexpr std::size_t kDataOffsetAt = 10;
constexpr std::size_t kHeaderSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kOldHeaderSize = 12;  // width and height are 16-bit there
// The compression field starts at kWidthAt + 12 = 30 and takes 4 bytes, hence 34.
constexpr std::size_t kBytesRead = 34;      // up to and including the compression field

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

std::uint32_t ReadU32(const unsigned char* bytes) {
  // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more shifted by 24
  // would not fit a signed int. The bytes 36 00 00 00 (hex) give 54.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t ReadU16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

Status RefusePhoto(const std::filesystem::path& path, const std::string& what) {
  return Status::Error("The photo " + path.string() + " cannot be used: " + what + ".");
}

bool HasBmpSignature(std::string_view firstBytes) {
  return firstBytes.size() >= 2 && firstBytes[0] == 'B' && firstBytes[1] == 'M';
}

Status ReadBmpSize(const std::filesystem::path& path, BmpSize& size) {
  std::error_code error;
  const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return RefusePhoto(path, "the file cannot be read");

  std::array<unsigned char, kBytesRead> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  if (!HasBmpSignature(std::string_view(reinterpret_cast<const char*>(header.data()), got))) {
    return RefusePhoto(path, "it is not a BMP picture");
  }
  const std::uint32_t headerSize = got >= kWidthAt ? ReadU32(&header[kHeaderSizeAt]) : 0;
  const bool oldHeader = headerSize == kOldHeaderSize;
  // The bit count ends 16 bytes into the information header, so a shorter one cannot hold it; the
  // old 12-byte layout is the exception, with its fields packed closer.
  if (got < kBytesRead || (!oldHeader && headerSize < 16)) {
    return RefusePhoto(path, "its header is incomplete");
  }

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  if (oldHeader) {
    width = ReadU16(&header[kWidthAt]);
    height = ReadU16(&header[kWidthAt + 2]);
    bitsPerPixel = ReadU16(&header[kWidthAt + 6]);
  } else {
    // The cast to signed brings out negative values: a stored height of 0xFFFFFE20 becomes -480, a
    // top-down picture of 480 rows.
    width = static_cast<std::int32_t>(ReadU32(&header[kWidthAt]));
    height = static_cast<std::int32_t>(ReadU32(&header[kWidthAt + 4]));
    bitsPerPixel = ReadU16(&header[kWidthAt + 10]);
    // A header of 16 to 19 bytes ends before this field, and its pixels count as uncompressed.
    if (headerSize >= 20) compression = ReadU32(&header[kWidthAt + 12]);
  }
  const bool topDown = height < 0;
  // In 64 bits even the lowest 32-bit height has an absolute value that fits.
  height = std::llabs(height);
  const std::string claimed = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) {
    return RefusePhoto(path, "its header gives the size " + claimed);
  }
  if (width < 0 || width > kMaxPhotoSide || height > kMaxPhotoSide) {
    return RefusePhoto(path, "its header gives the impossible size " + claimed);
  }

  if (bitsPerPixel != 1 && bitsPerPixel != 2 && bitsPerPixel != 4 && bitsPerPixel != 8 &&
      bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32 && bitsPerPixel != 64) {
    return RefusePhoto(path, "its header gives " + std::to_string(bitsPerPixel) + " bits a pixel");
  }
  // Only uncompressed pixels have a length that follows from the size, so run-length coded files
  // pass without this check.
  if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
    // Uncompressed rows are padded to four bytes; the last row's padding may be missing.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bitsPerPixel;
    // Five pixels of 24 bits are 120 bits, which round up to 16 bytes a row. With two rows and a
    // data offset of 54 the file needs 54 + 16 + 15 = 85 bytes.
    const std::uint64_t rowBytes = (rowBits + 31) / 32 * 4;
    const std::uint64_t needed = ReadU32(&header[kDataOffsetAt]) +
                                 rowBytes * static_cast<std::uint64_t>(height - 1) +
                                 (rowBits + 7) / 8;
    if (needed > fileSize) {
      return RefusePhoto(
          path, "the file is shorter than the " + claimed + " pixels its header announces");
    }
  } else if (compression != kRle8 && compression != kRle4) {
    return RefusePhoto(path, "its pixels are stored in a form this program does not read");
  }

  // The result is written only here, so a refused file leaves the caller's size untouched.
  size = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), topDown};
  return Status::Ok();
}

}  // namespace tessaro
