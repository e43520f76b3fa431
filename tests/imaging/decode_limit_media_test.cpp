// A photo's header may claim any size; decoding it must never take more memory than the decode
// limit allows for the largest photo the program reads. Each file is decoded in a child process
// whose address space is capped at that limit (plus what the process already holds), so an
// allocation beyond it fails there instead of succeeding quietly; the child must still finish
// normally, reading the photo or refusing it with a message that names the file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <fstream>
#include <string>

#include "imaging/photo_decoder.h"
#include "imaging/photo_header.h"
#include "support/address_sanitizer.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::TemporaryFolder;
using testing::WriteFile;

// The decoder's image (the decoder refuses more than 8 bytes a pixel of the largest photo), its
// copy scaled down to the pixel limit, and the canvas made from that (4 bytes a pixel).
constexpr std::int64_t kDecodeBudget = 2 * kMaxPhotoPixels * 8 + kMaxPhotoPixels * 4;
// Libraries and plugins loaded while decoding, and the stacks of the image threads.
constexpr std::int64_t kSlack = 256LL << 20;
// A child that has not finished by then is stuck, which fails the test rather than hanging it.
constexpr unsigned kChildSeconds = 60;

std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

std::string BigEndian16(std::uint16_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A BMP file of a few bytes whose header claims width x height pixels; for run-length coded
// files the pixel data is just the end-of-picture mark, which is all such a file needs.
std::string TinyBmp(std::int32_t width, std::int32_t height, int bitsPerPixel, int compression) {
  const int paletteBytes = bitsPerPixel <= 8 ? 2 * 4 : 0;
  const std::string pixels = compression == 0 ? std::string(4, '\0') : std::string("\0\1", 2);
  const std::uint32_t offset = 54 + paletteBytes;
  std::string file = "BM" + Little(offset + pixels.size(), 4) + Little(0, 4) + Little(offset, 4);
  file += Little(40, 4) + Little(static_cast<std::uint32_t>(width), 4) +
          Little(static_cast<std::uint32_t>(height), 4) + Little(1, 2) + Little(bitsPerPixel, 2) +
          Little(compression, 4) + Little(pixels.size(), 4) + Little(0, 4) + Little(0, 4) +
          Little(paletteBytes / 4, 4) + Little(0, 4);
  file += std::string("\0\0\0\0\xFF\xFF\xFF\0", paletteBytes);
  return file + pixels;
}

std::string Jpeg(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPEG");
  return bytes.toStdString();
}

// A real JPEG of a few pixels whose frame header is changed to claim width x height: the
// decoder takes the claim and runs out of data.
std::string ClaimingJpeg(std::uint16_t width, std::uint16_t height) {
  std::string file = Jpeg(8, 8);
  const std::size_t frame = file.find("\xFF\xC0");
  if (frame == std::string::npos) return {};
  file.replace(frame + 5, 4, BigEndian16(height) + BigEndian16(width));
  return file;
}

std::int64_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

enum Outcome { kRead, kRefused };

// Decodes path in a child process limited to kDecodeBudget more address space than it holds.
// kRead or kRefused (with a message naming the file); -1 when the child did not finish
// normally (killed, aborted, out of memory, stuck) or gave a message without the file.
int DecodeWithinBudget(const std::filesystem::path& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    const auto limit = static_cast<rlim_t>(AddressSpaceInUse() + kDecodeBudget + kSlack);
    const rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
    ::alarm(kChildSeconds);
    Photo photo;
    const Status decoded = DecodePhoto(path, photo);
    if (decoded) ::_exit(kRead);
    ::_exit(decoded.message().find(path.string()) != std::string::npos ? kRefused : 100);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > kRefused) return -1;
  return WEXITSTATUS(status);
}

TEST(DecodeLimit, HugeClaimsAreReadOrRefusedWithinTheBudget) {
#ifdef TESSARO_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  const struct {
    const char* name;
    std::string bytes;
    Outcome expected;
  } cases[] = {
      {"absurd-24bit.bmp", TinyBmp(100000, 100000, 24, 0), kRefused},
      {"absurd-height.bmp", TinyBmp(16, -2147483647 - 1, 24, 0), kRefused},
      {"short-for-its-size.bmp", TinyBmp(8000, 8000, 24, 0), kRefused},
      {"huge-rle.bmp", TinyBmp(60000, 60000, 8, 1), kRefused},
      {"widest-rle.bmp", TinyBmp(65536, 65536, 4, 2), kRefused},
      // Exactly the most pixels that are decoded whole.
      {"largest-rle.bmp", TinyBmp(8192, 8192, 8, 1), kRead},
      // Beyond the limit: decoded downscaled.
      {"large.jpg", Jpeg(8200, 8200), kRead},
      // Claims beyond the data: the decoder runs out of pixels, which refuses the photo.
      {"large-claim.jpg", ClaimingJpeg(20000, 15000), kRefused},
      {"huge-claim.jpg", ClaimingJpeg(65000, 65000), kRefused},
  };
  TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder / c.name, c.bytes);
    const int outcome = DecodeWithinBudget(folder / c.name);
    ASSERT_NE(outcome, -1) << "the decode did not finish within the memory budget";
    EXPECT_EQ(outcome, c.expected);
  }
}

}  // namespace
}  // namespace tessaro
