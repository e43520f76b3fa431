#include "imaging/photo_decoder.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "imaging/decoder_messages.h"
#include "imaging/jpeg_frame.h"
#include "imaging/photo_header.h"
#include "imaging/plain_bitmap.h"
#include "program/qt_canvas.h"

namespace tessaro {

namespace {

namespace fs = std::filesystem;

// The reader's own allocation limit, a safety net above the checks made here: it leaves room
// for the JPEG decoder's intermediate picture, which it shrinks only by eighths before scaling
// the rest of the way, in the widest pixel format the decoders produce (8 bytes a pixel).
constexpr int kAllocationLimitMb = static_cast<int>(kMaxPhotoPixels * 8 / (1024 * 1024));

std::string FirstBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(8, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Photos beyond the limits are decoded to about this many pixels, still far more than the work
// picture shows. The decoder first shrinks by eighths, to somewhat more than asked for, and
// then scales the rest of the way; aiming well below the limit keeps both pictures small.
constexpr std::int64_t kDownscaledPixels = kMaxPhotoPixels / 4;

// A size of about kDownscaledPixels with the proportion of size.
QSize Downscaled(QSize size) {
  const double pixels = static_cast<double>(size.width()) * size.height();
  const double shrink = std::sqrt(static_cast<double>(kDownscaledPixels) / pixels);
  return QSize(std::max(1, static_cast<int>(size.width() * shrink)),
               std::max(1, static_cast<int>(size.height() * shrink)));
}

// The bytes a pixel takes in the decoder's picture, and at least the 4 of the canvas made from it.
int DecodedBytesPerPixel(QImage::Format format) {
  const int bits =
      format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  return std::max(4, (bits + 7) / 8);
}

std::string Megabytes(std::int64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// What the decoders say when pixels are missing or damaged: they make up the rest with grey
// and carry on, so such a message is all that tells a cut-off or damaged file from a good one.
bool ReportsLostPixels(const std::string& message) {
  std::string lower = message;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* sign : {"premature end", "bad huffman code", "bad arithmetic code",
                           "instead of rst", "libpng error"}) {
    if (lower.find(sign) != std::string::npos) return true;
  }
  return false;
}

// The reader's error text and what the decoders said, for a message.
std::string DecoderDetail(const QImageReader& reader, const std::vector<std::string>& said) {
  std::string detail = reader.errorString().toStdString();
  for (const std::string& line : said) detail += "; " + line;
  return detail;
}

// The format the first bytes of a file announce, by the same signatures Qt's decoders look for:
// "bmp", "png", "jpeg", or empty for any other. Naming the format to the reader spares it
// loading every image plugin to ask each whether it knows the file.
QByteArray PhotoFormatOf(std::string_view firstBytes) {
  if (HasBmpSignature(firstBytes)) return "bmp";
  if (firstBytes.starts_with("\x89PNG\r\n\x1a\n")) return "png";
  if (firstBytes.starts_with("\xFF\xD8")) return "jpeg";
  return {};
}

// Decodes the reader's picture into pixels. Where the decoder gives Qt's 32-bit RGB format at
// the photo's size, as it does for most photos, it writes straight into the canvas's memory,
// which then takes the canvas's colour order in place: that spares a second picture of the
// photo's size and a pass over it. Other pictures (grey, palette, alpha, 16-bit, downscaled or
// turned ones) are converted from the decoder's own picture. The pixels are the same either
// way. False when the picture cannot be decoded.
bool ReadIntoCanvas(QImageReader& reader, QSize size, Canvas& pixels) {
  Canvas canvas;
  QImage image;
  if (reader.imageFormat() == QImage::Format_RGB32 && !reader.scaledSize().isValid()) {
    canvas.resize(size.width(), size.height());
    image = Rgb32ImageOver(canvas);
  }
  if (!reader.read(&image)) return false;
  if (!canvas.empty() && image.constBits() == reinterpret_cast<const uchar*>(canvas.data())) {
    TakeRgb32Colors(canvas);
    pixels = std::move(canvas);
  } else {
    canvas = Canvas();
    pixels = CanvasFromImage(image);
  }
  return true;
}

std::string SizeText(QSize size) {
  return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

}  // namespace

Status DecodePhoto(const fs::path& path, Photo& photo, std::vector<std::string>* warnings) {
  std::error_code error;
  if (!fs::exists(path, error)) {
    const fs::path target = fs::read_symlink(path, error);
    return RefusePhoto(path, error
                                 ? "there is no such file"
                                 : "it is a link to " + target.string() + ", which does not exist");
  }
  if (fs::is_directory(path, error)) return RefusePhoto(path, "it is not a file but a folder");
  if (!fs::is_regular_file(path, error)) return RefusePhoto(path, "it is not a file");
  if (fs::file_size(path, error) == 0 || error) return RefusePhoto(path, "the file is empty");

  const std::string firstBytes = FirstBytes(path);
  const bool bmp = HasBmpSignature(firstBytes);
  BmpSize header;
  if (bmp) {
    if (Status read = ReadBmpSize(path, header); !read) return read;
    // The plainest BMP files are read straight into the canvas; the general decoder reads the
    // others, and refuses those beyond the decoding limit.
    Canvas pixels;
    if (std::int64_t{header.width} * header.height * 4 <= kMaxDecodedBytes &&
        ReadPlainBitmap(path, pixels)) {
      photo = Photo{path, std::move(pixels), header.width, header.height};
      if (warnings != nullptr) warnings->clear();
      return Status::Ok();
    }
  }

  // The limit is a setting of the whole process, set once: photos of a batch are decoded on
  // several threads at a time.
  static const bool limited = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)limited;
  const QByteArray format = PhotoFormatOf(firstBytes);
  if (format.isEmpty()) return RefusePhoto(path, "it is no BMP, PNG or JPEG picture");
  QImageReader reader(QString::fromStdString(path.string()), format);
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(true);
  // Of the decoders only libpng writes to the error stream itself.
  DecoderMessages messages(format == "png" ? DecoderMessages::ErrorStream::Captured
                                           : DecoderMessages::ErrorStream::Left);

  QSize size = bmp ? QSize(header.width, header.height) : reader.size();
  if (!size.isValid() || size.isEmpty()) {
    return RefusePhoto(
        path, "its picture size cannot be read (" + DecoderDetail(reader, messages.finish()) + ")");
  }
  if (size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide) {
    return RefusePhoto(path, "its size " + SizeText(size) + " is impossible for a photo");
  }
  // A JPEG cut off early still decodes, at length, to a picture made up with grey: refuse one
  // too short for its size before that.
  if (format == "jpeg" && ReadJpegCoding(path) == JpegCoding::Huffman) {
    const auto fileSize = static_cast<std::int64_t>(fs::file_size(path, error));
    if (!error && fileSize < FewestHuffmanJpegBytes(size.width(), size.height())) {
      return RefusePhoto(path, "at " + std::to_string(fileSize) +
                                   " bytes the file is far too short for the " + SizeText(size) +
                                   " pixels it claims: it is cut off or damaged");
    }
  }
  const std::int64_t bytesPerPixel = DecodedBytesPerPixel(reader.imageFormat());
  const std::int64_t decodedBytes =
      static_cast<std::int64_t>(size.width()) * size.height() * bytesPerPixel;
  if (decodedBytes > kMaxDecodedBytes) {
    // Only the JPEG decoder shrinks while it decodes; the others would decode the whole picture
    // first.
    if (format != "jpeg") {
      return RefusePhoto(path, "it is too large: at " + SizeText(size) + " pixels of " +
                                   std::to_string(bytesPerPixel) + " bytes decoding takes " +
                                   Megabytes(decodedBytes) + ", more than the " +
                                   Megabytes(kMaxDecodedBytes) + " this program decodes");
    }
    reader.setScaledSize(Downscaled(size));
  }

  Canvas pixels;
  const bool decoded = ReadIntoCanvas(reader, size, pixels);
  const std::vector<std::string> said = messages.finish();
  if (!decoded) {
    return RefusePhoto(path, "its picture cannot be decoded (" + DecoderDetail(reader, said) + ")");
  }
  for (const std::string& message : said) {
    if (ReportsLostPixels(message)) {
      return RefusePhoto(
          path, "its picture data is cut off or damaged (the decoder reports \"" + message + "\")");
    }
  }
  if (!bmp && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
    size.transpose();
  }
  photo = Photo{path, std::move(pixels), size.width(), size.height()};
  if (warnings != nullptr) *warnings = said;
  return Status::Ok();
}

Status ImportPhoto(ProgramData& data, const fs::path& path, ScreenSize screen, Progress& progress,
                   PhotoGeometry* geometry, std::vector<std::string>* warnings) {
  Photo photo;
  std::vector<std::string> said;
  if (Status decoded = DecodePhoto(path, photo, &said); !decoded) return decoded;
  if (Status loaded = LoadNewPicture(data, photo, screen, progress, geometry); !loaded) {
    return loaded;
  }
  if (warnings != nullptr) *warnings = std::move(said);
  return Status::Ok();
}

}  // namespace tessaro
