/*
 * Chooses between the BMP and the PNG writer by format, for a whole picture, a canvas or a picture
 * that arrives in bands.
 */
#include "imaging/picture_writer.h"

namespace tessaro {

Status SavePicture(const cDIBSection& image, const std::filesystem::path& path,
                   PictureFormat format) {
  return format == PictureFormat::Png ? SavePngFile(image, path) : SaveBitmapFile(image, path);
}

Status SaveCanvasAsPicture(const Canvas& canvas, const std::filesystem::path& path,
                           PictureFormat format) {
  if (format == PictureFormat::Bmp) return SaveCanvasAsBitmap(canvas, path);
  if (canvas.empty()) {
    return Status::Error("Cannot write " + path.string() + ": the picture is empty");
  }
  // The PNG writer takes a cDIBSection, so the canvas is copied first and both are held until the
  // file is written.
  cDIBSection image;
  if (!image.copyFromCanvas(canvas)) {
    return Status::Error("Cannot write " + path.string() + ": the picture is too large");
  }
  return SavePngFile(image, path);
}

PictureBandWriter::PictureBandWriter(const std::filesystem::path& path, int width, int height,
                                     PictureFormat format) {
  // The other methods test only png_, so bitmap_ must hold a writer whenever png_ is empty.
  if (format == PictureFormat::Png) {
    png_.emplace(path, width, height);
  } else {
    bitmap_.emplace(path, width, height);
  }
}

}  // namespace tessaro
