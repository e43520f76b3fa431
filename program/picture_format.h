#pragma once

namespace tessaro {

// The file format of the output pictures: BMP as the pictures were always written, or the
// smaller PNG of the same pixels.
enum class PictureFormat { Bmp, Png };

// The file name ending of a picture in the format: ".BMP" or ".PNG".
inline const char* PictureSuffix(PictureFormat format) {
  return format == PictureFormat::Png ? ".PNG" : ".BMP";
}

}  // namespace tessaro
