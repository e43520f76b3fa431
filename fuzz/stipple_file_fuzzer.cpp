// Feeds arbitrary bytes as the stipple file of a photo whose grid is 4 x 3 stipples of 8 pixels.
// A file that loads fits that grid: written again by the program and read back, it gives the
// same picture. One that does not load leaves the picture as it was and names the file.
#include "fuzz_input.h"
#include "stipple/stipple_file.h"

namespace {

using tessaro::fuzzing::Fail;

constexpr tessaro::StippleGridShape kShape{4, 3, 8, 4};

bool SamePicture(const tessaro::StipplePicture& a, const tessaro::StipplePicture& b) {
  return a.paints == b.paints && a.grid == b.grid && a.columns == b.columns && a.rows == b.rows &&
         a.maxFinalColors == b.maxFinalColors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const tessaro::fuzzing::InputFile input(bytes, size);
  tessaro::StipplePicture picture;
  picture.maxFinalColors = 7;
  const tessaro::Status read = tessaro::ReadStippleFile(input.path(), kShape, picture);
  if (!read) {
    if (read.message().rfind(input.path().string(), 0) != 0) Fail("the error names no file");
    if (picture.maxFinalColors != 7 || !picture.paints.empty())
      Fail("a refused file changed the picture");
    return 0;
  }
  if (picture.columns != kShape.columns || picture.rows != kShape.rows)
    Fail("another grid was taken");
  for (int row = 1; row <= picture.rows; ++row) {
    for (int column = 1; column <= picture.columns; ++column) {
      const int paint = picture.grid(column, row).Paint;
      if (paint < 1 || paint > picture.paints.count())
        Fail("a stipple's paint is outside the palette");
    }
  }

  const std::filesystem::path saved = tessaro::fuzzing::ScratchFolder() / "photo-Easy.stp";
  if (!tessaro::WriteStippleFile(saved, picture.paints, picture.grid, picture.columns, picture.rows,
                                 picture.maxFinalColors)) {
    Fail("the stipple file cannot be written");
  }
  tessaro::StipplePicture reread;
  if (!tessaro::ReadStippleFile(saved, kShape, reread))
    Fail("a written stipple file does not load");
  if (!SamePicture(reread, picture)) Fail("a written stipple file reads differently");
  return 0;
}
