#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "imaging/dib_section.h"
#include "program/atomic_file.h"
#include "program/canvas.h"
#include "program/status.h"

namespace tessaro {

inline constexpr int kBitmapHeaderSize = 54;  // file header (14) and information header (40)

// The 54 header bytes of a 24-bit BMP file of the picture: no colour table, bottom-up rows.
std::array<std::uint8_t, kBitmapHeaderSize> BitmapFileHeader(const cDIBSection& image);
// The same for a picture of width x height pixels (within cDIBSection::CanHold).
std::array<std::uint8_t, kBitmapHeaderSize> BitmapFileHeader(int width, int height);

// Writes the picture as a 24-bit BMP file, replacing any file at path only when the whole file
// was written; the error names the path and the reason.
Status SaveBitmapFile(const cDIBSection& image, const std::filesystem::path& path);

// Writes a 24-bit BMP file of a picture too large to be held whole, band by band: each band is a
// picture of the full width holding the rows just above those written before, so the bottom band
// comes first. Like SaveBitmapFile the target is replaced only when the whole file was written.
class BitmapBandWriter {
 public:
  BitmapBandWriter(std::filesystem::path path, int width, int height);

  Status open();
  // Appends the band's rows; a band of another width is refused at commit.
  void write(const cDIBSection& band);
  // Renames the file over the target once every row was written.
  Status commit();

 private:
  AtomicFile file_;
  int width_;
  int height_;
  int rowsWritten_ = 0;
  bool wrongBand_ = false;
};

// Writes the canvas, at its own size, as a 24-bit BMP file like SaveBitmapFile.
Status SaveCanvasAsBitmap(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace tessaro
