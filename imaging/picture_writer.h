#pragma once

#include <filesystem>
#include <optional>

#include "imaging/bitmap_writer.h"
#include "imaging/dib_section.h"
#include "imaging/png_writer.h"
#include "program/canvas.h"
#include "program/picture_format.h"
#include "program/status.h"

namespace tessaro {

// Writes the picture in the format: SaveBitmapFile or SavePngFile.
Status SavePicture(const cDIBSection& image, const std::filesystem::path& path,
                   PictureFormat format);
// Writes the canvas, at its own size, in the format.
Status SaveCanvasAsPicture(const Canvas& canvas, const std::filesystem::path& path,
                           PictureFormat format);

// Writes a picture band by band in the format. A BMP file stores the bottom rows first and a
// PNG file the top rows first: bandsFromTop() says in which order write() wants the bands.
class PictureBandWriter {
 public:
  PictureBandWriter(const std::filesystem::path& path, int width, int height, PictureFormat format);

  bool bandsFromTop() const { return png_.has_value(); }
  Status open() { return png_ ? png_->open() : bitmap_->open(); }
  void write(const cDIBSection& band) { png_ ? png_->write(band) : bitmap_->write(band); }
  Status commit() { return png_ ? png_->commit() : bitmap_->commit(); }

 private:
  // Exactly one of them is made: the writers hold their open file and cannot be moved.
  std::optional<BitmapBandWriter> bitmap_;
  std::optional<PngBandWriter> png_;
};

}  // namespace tessaro
