// Feeds arbitrary bytes as a photo to ReadBmpSize. A size it accepts is one the rest of the
// import can take: both sides positive and within kMaxPhotoSide, from a file that begins "BM";
// fitted to the screen at every stipple size, it gives a stipple area of whole stipples within
// the largest work picture, inside the work canvas.
#include <string_view>

#include "fuzz_input.h"
#include "imaging/photo_geometry.h"
#include "imaging/photo_header.h"

namespace {

using tessaro::fuzzing::Fail;

void CheckFit(const tessaro::BmpSize& bmp, tessaro::ScreenSize screen, int stippleSize) {
  const tessaro::PhotoGeometry g =
      tessaro::FitPhotoToScreen(bmp.width, bmp.height, screen, stippleSize);
  if (g.landscape != (bmp.height <= bmp.width)) Fail("the orientation is wrong");
  const int longSide = g.landscape ? g.WorkWidth : g.WorkHeight;
  const int shortSide = g.landscape ? g.WorkHeight : g.WorkWidth;
  if (longSide < 0 || shortSide < 0 || longSide > tessaro::kMaxLongSide ||
      shortSide > tessaro::kMaxShortSide) {
    Fail("the stipple area is outside the largest work picture");
  }
  if (g.WorkWidth % stippleSize != 0 || g.WorkHeight % stippleSize != 0) {
    Fail("the stipple area is no whole number of stipples");
  }
  if (g.frameWidth < g.WorkWidth || g.frameHeight < g.WorkHeight) {
    Fail("the stipple area is larger than the work canvas");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const tessaro::fuzzing::InputFile input(bytes, size);
  tessaro::BmpSize bmp{7, 7, true};
  const tessaro::Status read = tessaro::ReadBmpSize(input.path(), bmp);
  if (!read) {
    if (read.message().find(input.path().string()) == std::string::npos)
      Fail("the error names no file");
    if (bmp.width != 7 || bmp.height != 7 || !bmp.topDown) Fail("a refused file changed the size");
    return 0;
  }
  if (!tessaro::HasBmpSignature(std::string_view(reinterpret_cast<const char*>(bytes), size))) {
    Fail("a file without the BMP signature was taken");
  }
  if (bmp.width < 1 || bmp.height < 1 || bmp.width > tessaro::kMaxPhotoSide ||
      bmp.height > tessaro::kMaxPhotoSide) {
    Fail("an impossible size was taken");
  }
  for (const tessaro::ScreenSize screen : {tessaro::ScreenSize{1920, 1080}, {200, 200}}) {
    for (const int stippleSize : {4, 6, 8}) CheckFit(bmp, screen, stippleSize);
  }
  return 0;
}
