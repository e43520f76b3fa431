#include "imaging/photo_decoder.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QString>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>

#include "imaging/photo_header.h"
#include "program/qt_canvas.h"

namespace tessaro {

namespace {

// Enough for the largest photo that is decoded whole, in the widest pixel format the decoders
// produce (8 bytes a pixel for 16-bit PNGs).
constexpr int kAllocationLimitMb = static_cast<int>(kMaxPhotoPixels * 8 / (1024 * 1024));

Status Refuse(const std::filesystem::path& path, const std::string& what) {
  return Status::Error("The photo " + path.string() + " cannot be used: " + what + ".");
}

std::string FirstBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(2, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Photos beyond the pixel limit are decoded to about this many pixels, still far more than the
// work picture shows. The decoder first shrinks by eighths, to somewhat more than asked for, and
// then scales the rest of the way; aiming well below the limit keeps both pictures small.
constexpr std::int64_t kDownscaledPixels = kMaxPhotoPixels / 4;

// A size of about kDownscaledPixels with the proportion of size.
QSize Downscaled(QSize size) {
  const double pixels = static_cast<double>(size.width()) * size.height();
  const double shrink = std::sqrt(static_cast<double>(kDownscaledPixels) / pixels);
  return QSize(std::max(1, static_cast<int>(size.width() * shrink)),
               std::max(1, static_cast<int>(size.height() * shrink)));
}

}  // namespace

Status DecodePhoto(const std::filesystem::path& path, Photo& photo) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return Refuse(path, "there is no such file");
  if (std::filesystem::file_size(path, error) == 0 || error) {
    return Refuse(path, "the file is empty");
  }

  const bool bmp = HasBmpSignature(FirstBytes(path));
  BmpSize header;
  if (bmp) {
    if (Status read = ReadBmpSize(path, header); !read) return read;
  }

  // The limit is a setting of the whole process, set once: photos of a batch are decoded on
  // several threads at a time.
  static const bool limited = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)limited;
  QImageReader reader(QString::fromStdString(path.string()));
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  const QByteArray format = reader.format();
  if (format != "bmp" && format != "png" && format != "jpeg") {
    return Refuse(path, "it is no BMP, PNG or JPEG picture");
  }

  QSize size = bmp ? QSize(header.width, header.height) : reader.size();
  if (!size.isValid() || size.isEmpty()) return Refuse(path, "its picture size cannot be read");
  if (size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide) {
    return Refuse(path, "its size " + std::to_string(size.width()) + " x " +
                            std::to_string(size.height()) + " is impossible for a photo");
  }
  const bool tooLarge = static_cast<std::int64_t>(size.width()) * size.height() > kMaxPhotoPixels;
  if (tooLarge) {
    if (!reader.supportsOption(QImageIOHandler::ScaledSize)) {
      return Refuse(path, "at " + std::to_string(size.width()) + " x " +
                              std::to_string(size.height()) +
                              " pixels it is larger than the 64 megapixels this program reads");
    }
    reader.setScaledSize(Downscaled(size));
  }

  const QImage image = reader.read();
  if (image.isNull()) {
    return Refuse(path,
                  "its picture cannot be decoded (" + reader.errorString().toStdString() + ")");
  }
  if (!bmp && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
    size.transpose();
  }
  photo = Photo{path, CanvasFromImage(image), size.width(), size.height()};
  return Status::Ok();
}

Status ImportPhoto(ProgramData& data, const std::filesystem::path& path, ScreenSize screen,
                   Progress& progress, PhotoGeometry* geometry) {
  Photo photo;
  if (Status decoded = DecodePhoto(path, photo); !decoded) return decoded;
  return LoadNewPicture(data, photo, screen, progress, geometry);
}

}  // namespace tessaro
