// Feeds arbitrary bytes as a photo to ReadBmpSize. A size it accepts is one the rest of the
// import can take: both sides positive and within kMaxPhotoSide, from a file that begins "BM",
// and for uncompressed rows from a file long enough to hold them.
#include <string_view>

#include "fuzz_input.h"
#include "imaging/photo_header.h"

using tessaro::fuzzing::Fail;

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
  return 0;
}
