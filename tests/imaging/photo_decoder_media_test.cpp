#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "imaging/photo_decoder.h"
#include "imaging/photo_header.h"
#include "program/qt_canvas.h"
#include "support/bmp_fixture.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::MakeBmp;
using testing::SharedFolder;
using testing::TemporaryFolder;
using testing::WriteFile;

// A small picture whose every pixel differs, so that flipped or shifted rows show.
Canvas Gradient(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) canvas.setPixel(x, y, RGB(20 * x, 30 * y, 7 * (x + y)));
  }
  return canvas;
}

// Encodes in memory through Qt. A failed save is reported with EXPECT, because ASSERT can't be
// used in a function that returns a value.
std::string Encoded(const Canvas& canvas, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(ImageFromCanvas(canvas).save(&buffer, format, 100));
  return bytes.toStdString();
}

TEST(DecodePhoto, ReadsBmpRowsTheRightWayUpAndTheHeadersSize) {
  TemporaryFolder folder;
  const Canvas picture = Gradient(5, 3);
  // The same picture is stored in both row orders. Both must decode to equal pixels, so a decoder
  // that ignored the order would return one of them upside down.
  for (bool topDown : {false, true}) {
    const auto path = folder / (topDown ? "down.bmp" : "up.bmp");
    WriteFile(path, MakeBmp(picture, topDown));
    Photo photo;
    ASSERT_TRUE(DecodePhoto(path, photo).ok());
    EXPECT_EQ(photo.pixels, picture) << (topDown ? "top-down" : "bottom-up");
    EXPECT_EQ(photo.width, 5);
    EXPECT_EQ(photo.height, 3);
    EXPECT_EQ(photo.path, path);
  }
}

TEST(DecodePhoto, ReadsPngAndJpegByTheirContent) {
  TemporaryFolder folder;
  const Canvas picture = Gradient(12, 8);
  WriteFile(folder / "lossless.png", Encoded(picture, "PNG"));
  // PNG bytes under a BMP name: the decoder has to go by the content, not by the extension.
  WriteFile(folder / "named wrongly.bmp", Encoded(picture, "PNG"));
  WriteFile(folder / "photo.jpg", Encoded(picture, "JPEG"));
  for (const char* name : {"lossless.png", "named wrongly.bmp", "photo.jpg"}) {
    Photo photo;
    ASSERT_TRUE(DecodePhoto(folder / name, photo).ok()) << name;
    EXPECT_EQ(photo.width, 12) << name;
    EXPECT_EQ(photo.height, 8) << name;
    // JPEG is lossy even at quality 100, so for that file just the size is compared.
    if (std::string(name) != "photo.jpg") {
      EXPECT_EQ(photo.pixels, picture) << name;
    }
  }
}

// True when a library whose path holds name is loaded into this process: its code is mapped
// executable. (Qt maps the start of every plugin file to read what it decodes, without loading.)
bool LibraryLoaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(" r-xp ") != std::string::npos && line.find(name) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// A PNG of 2 x 2 pixels (red, green; blue, white), given as its bytes: Qt's writer would load
// every image plugin.
const std::string kSmallPng(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00"
    "\xfd\xd4\x9a\x73\x00\x00\x00\x16IDAT\x78\xda\x63\xf8\xcf\xc0\xc0\xf0\x9f\x81\x91\x81\xe1\xff"
    "\xff\xff\x0c\x00\x1e\xf6\x04\xfd\x0b\x31\x7c\x09\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    79);

TEST(DecodePhoto, LoadsAnImagePluginOnlyForAJpeg) {
  // Qt decodes PNG itself; only the JPEG decoder is a plugin. Each photo is decoded in a fresh
  // process, which shows the libraries that took: it ends with 0 where the library was not
  // loaded, 1 where it was, 2 where the photo was not decoded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TemporaryFolder folder;
  WriteFile(folder / "photo.png", kSmallPng);
  WriteFile(folder / "png named.jpg", kSmallPng);
  const auto decodedLoading = [](const std::filesystem::path& path, const char* library) {
    Photo photo;
    if (!DecodePhoto(path, photo).ok()) std::exit(2);
    std::exit(LibraryLoaded(library) ? 1 : 0);
  };
  for (const char* name : {"photo.png", "png named.jpg"}) {
    EXPECT_EXIT(decodedLoading(folder / name, "imageformats"), ::testing::ExitedWithCode(0), "")
        << name;
  }
  const auto jpeg = SharedFolder() / "photos" / "jpeg" / "kodim03.jpg";
  if (!SharedFolder().empty() && std::filesystem::exists(jpeg)) {
    EXPECT_EXIT(decodedLoading(jpeg, "libqjpeg"), ::testing::ExitedWithCode(1), "");
  }
}

TEST(DecodePhoto, RefusesWhatIsNoReadablePictureNamingTheFile) {
  TemporaryFolder folder;
  const std::string bmp = MakeBmp(Gradient(16, 16));
  const std::string png = Encoded(Gradient(16, 16), "PNG");
  // Here the header alone changes while the pixel data stays that of a 16 x 16 picture, so the
  // refusal has to come from the size it claims.
  std::string zeroSize = bmp;
  testing::SetBmpHeaderSize(zeroSize, 0, 0);
  std::string absurd = bmp;
  testing::SetBmpHeaderSize(absurd, 60000, 60000);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.bmp", ""},
      {"text.bmp", "Dear diary, today I took no photo at all."},
      {"truncated.bmp", bmp.substr(0, bmp.size() / 2)},
      {"zero.bmp", zeroSize},
      {"absurd.bmp", absurd},
      {"truncated.png", png.substr(0, png.size() / 2)},
      {"garbage.jpg", std::string("\xFF\xD8\xFF") + std::string(200, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / c.name;
    WriteFile(path, c.bytes);
    Photo photo;
    // The odd width marks the photo: finding 77 afterwards shows that a failed decode did not
    // write to it.
    photo.width = 77;
    const Status status = DecodePhoto(path, photo);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(path.string()), std::string::npos) << status.message();
    EXPECT_EQ(photo.width, 77);
  }
}

TEST(DecodePhoto, SaysWhetherThePhotoIsMissingOrNoFile) {
  TemporaryFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.bmp").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder / "moved.png", folder / "link.png");
  const struct {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {{folder / "missing.bmp", "there is no such file"},
               {folder / "link.png",
                "it is a link to " + (folder / "moved.png").string() + ", which does not exist"},
               {folder.path(), "it is not a file but a folder"},
               {folder / "pipe.bmp", "it is not a file"}};
  for (const auto& c : cases) {
    Photo photo;
    const Status status = DecodePhoto(c.path, photo);
    EXPECT_EQ(status.message(),
              "The photo " + c.path.string() + " cannot be used: " + c.reason + ".");
  }
}

// A picture with fine detail, so that its pixel data is most of an encoded file.
Canvas Noise() {
  Canvas noise(96, 64);
  std::uint32_t state = 12345;
  for (int y = 0; y < noise.height(); ++y) {
    for (int x = 0; x < noise.width(); ++x) {
      // A simple congruential generator whose 32-bit state wraps on overflow. The fixed seed gives
      // the same picture on every run, and the shift drops the lowest 8 bits, which repeat soonest
      // in such generators.
      state = state * 1664525 + 1013904223;
      noise.setPixel(x, y, static_cast<ColorValue>(state >> 8 & 0xFFFFFF));
    }
  }
  return noise;
}

TEST(DecodePhoto, RefusesACutOffJpegInsteadOfMakingUpGrey) {
  const std::string jpeg = Encoded(Noise(), "JPEG");
  // The cuts below are made at 623 and 633 bytes, at half and at nine tenths. The file has to be
  // much longer than that for them to fall inside its pixel data.
  ASSERT_GT(jpeg.size(), 2000u);
  // The frame header changed to claim a far larger picture than the data holds.
  std::string claiming = jpeg;
  // Two marker bytes, two length bytes and one precision byte come before the height and width,
  // hence the offset of 5 for the four bytes replaced below.
  const std::size_t frame = claiming.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // This copy is taken before the size is changed, and it must still contain the frame header,
  // since replace throws when its position lies beyond the end.
  std::string farTooShort = claiming.substr(0, 633);
  claiming.replace(frame + 5, 4, "\x0F\xA0\x0F\xA0");     // 4000 x 4000
  farTooShort.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC");  // 65500 x 65500
  TemporaryFolder folder;
  // Three files are merely cut. The other two keep a well-formed header but promise more pixels
  // than their data can fill, so checking the header alone would not catch them.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"623 bytes.jpg", jpeg.substr(0, 623)},
               {"half.jpg", jpeg.substr(0, jpeg.size() / 2)},
               {"ninety percent.jpg", jpeg.substr(0, jpeg.size() * 9 / 10)},
               {"claiming.jpg", claiming},
               {"633 bytes claiming 65500 x 65500.jpg", farTooShort}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder / c.name, c.bytes);
    Photo photo;
    photo.width = 77;
    const Status status = DecodePhoto(folder / c.name, photo);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find((folder / c.name).string()), std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find("cut off or damaged"), std::string::npos) << status.message();
    EXPECT_EQ(photo.width, 77);
  }
  WriteFile(folder / "whole.jpg", jpeg);
  Photo photo;
  // The old entry shows that the list is emptied by a decode without warnings, and not just
  // appended to.
  std::vector<std::string> warnings = {"old"};
  ASSERT_TRUE(DecodePhoto(folder / "whole.jpg", photo, &warnings).ok());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Photos of a batch are decoded on several threads at once: each decode hears only its own
// decoder, so a cut-off photo is refused and a whole one read, whatever runs beside it.
TEST(DecodePhoto, TellsCutOffFromWholePhotosDecodedOnSeveralThreads) {
  const std::string jpeg = Encoded(Noise(), "JPEG");
  TemporaryFolder folder;
  WriteFile(folder / "whole.jpg", jpeg);
  WriteFile(folder / "half.jpg", jpeg.substr(0, jpeg.size() / 2));
  constexpr int kThreads = 4;
  constexpr int kRounds = 8;
  // Each thread writes to its own element, so no lock is needed. The counts are read after the
  // inner block has ended, where the jthread destructors have joined all threads.
  std::vector<int> wrong(kThreads, 0);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The index t is captured by value because the loop changes it while threads run. The other
      // variables can be taken by reference, as they outlive the threads.
      threads.emplace_back([&, t] {
        for (int round = 0; round < kRounds; ++round) {
          // Neighbouring threads start on different files and swap each round: thread 0 begins
          // with the whole photo, thread 1 with the half one. Good and bad decodes thus tend to
          // overlap, which would expose error state shared between them.
          const bool whole = (t + round) % 2 == 0;
          Photo photo;
          const bool read = DecodePhoto(folder / (whole ? "whole.jpg" : "half.jpg"), photo).ok();
          if (read != whole) ++wrong[t];
        }
      });
    }
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(DecodePhoto, KeepsTheDecodersWordsOffTheTerminal) {
  // libpng writes its errors to the error stream itself; they belong in the message.
  const std::string png = Encoded(Noise(), "PNG");
  TemporaryFolder folder;
  WriteFile(folder / "cut.png", png.substr(0, png.size() / 2));
  ::testing::internal::CaptureStderr();
  Photo photo;
  const Status status = DecodePhoto(folder / "cut.png", photo);
  // Capturing ends here, before the first assertion, so that a failure report isn't swallowed
  // along with the decoder's output.
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(terminal, "");
  EXPECT_NE(status.message().find("libpng error"), std::string::npos) << status.message();
}

// The CRC-32 that PNG uses, computed bit by bit from the lowest bit up. It starts from all ones
// and is inverted at the end.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // The term 0 - (crc & 1) is a mask: all ones when the lowest bit is set, so the polynomial is
    // applied, and zero otherwise.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The length counts the data alone, while the checksum covers type and data. Mixing these up would
// make the decoder reject the chunk itself instead of the flaw under test.
std::string PngChunk(const std::string& type, const std::string& data) {
  return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
         BigEndian(Crc32(type + data));
}

TEST(DecodePhoto, RefusesAPngClaimingAHugeSizeWithoutPixels) {
  // A valid PNG header announcing 20000 x 20000 pixels, with no pixel data behind it.
  const std::string png =
      "\x89PNG\r\n\x1a\n" +
      PngChunk("IHDR", BigEndian(20000) + BigEndian(20000) + std::string("\x08\x02\0\0\0", 5)) +
      PngChunk("IDAT", "") + PngChunk("IEND", "");
  TemporaryFolder folder;
  WriteFile(folder / "huge.png", png);
  Photo photo;
  const Status status = DecodePhoto(folder / "huge.png", photo);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("huge.png"), std::string::npos) << status.message();
}

// The checksums are valid and the IDAT chunk is empty, so the decoder can accept the header and
// its size but finds no pixels behind it. Colour type 2 means three channels without alpha.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height, char bitDepth) {
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR",
                  BigEndian(width) + BigEndian(height) + bitDepth + std::string("\x02\0\0\0", 4)) +
         PngChunk("IDAT", "") + PngChunk("IEND", "");
}

TEST(DecodePhoto, CountsTheDecodedBytesAgainstTheLimit) {
  // 6000 x 6000 pixels are within the pixel limit, but at 16 bits a channel they take 8 bytes
  // each: 275 MB, more than the decoder may take.
  TemporaryFolder folder;
  WriteFile(folder / "deep.png", PngHeaderOnly(6000, 6000, 16));
  WriteFile(folder / "plain.png", PngHeaderOnly(6000, 6000, 8));
  Photo photo;
  const Status deep = DecodePhoto(folder / "deep.png", photo);
  EXPECT_NE(deep.message().find("deep.png cannot be used: it is too large"), std::string::npos)
      << deep.message();
  // At 8 bits a channel the same picture takes 4 bytes a pixel in Qt's 32-bit formats, 144,000,000
  // in all. It must get past the size check and fail for another reason, its absent pixels.
  const Status plain = DecodePhoto(folder / "plain.png", photo);
  ASSERT_FALSE(plain.ok());
  EXPECT_EQ(plain.message().find("too large"), std::string::npos) << plain.message();
}

TEST(DecodePhoto, ReadsTheSharedPhotosAlikeInEveryFormat) {
  const auto photos = SharedFolder() / "photos";
  if (SharedFolder().empty() || !std::filesystem::exists(photos / "kodim23.bmp")) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  for (const char* name : {"kodim23", "chelsea"}) {
    Photo bmp, png, jpeg;
    ASSERT_TRUE(DecodePhoto(photos / (std::string(name) + ".bmp"), bmp).ok()) << name;
    ASSERT_TRUE(DecodePhoto(photos / "png" / (std::string(name) + ".png"), png).ok()) << name;
    ASSERT_TRUE(DecodePhoto(photos / "jpeg" / (std::string(name) + ".jpg"), jpeg).ok()) << name;
    // BMP and PNG are lossless and must agree in each pixel; the JPEG can be held just to the same
    // size.
    EXPECT_EQ(bmp.pixels, png.pixels) << name;
    EXPECT_EQ(jpeg.width, bmp.width) << name;
    EXPECT_EQ(jpeg.height, bmp.height) << name;
  }
}

// The picture Qt's reader decodes from the file by itself, as the canvas holds it.
Canvas QtDecoded(const std::filesystem::path& path) {
  QImageReader reader(QString::fromStdString(path.string()));
  reader.setAutoTransform(true);
  return CanvasFromImage(reader.read());
}

TEST(DecodePhoto, GivesQtsOwnDecodeOfEveryPixelFormat) {
  // The decoders' 32-bit RGB pictures are decoded into the canvas itself, the others converted:
  // every kind, under a name whose extension need not match, gives the pixels of Qt's decode.
  const Canvas gradient = Gradient(7, 5);
  const QImage rgb = ImageFromCanvas(gradient);
  struct Case {
    const char* name;
    QImage image;
    const char* format;
  };
  const Case cases[] = {
      {"rgb.png", rgb, "png"},
      {"alpha.png", rgb.convertToFormat(QImage::Format_ARGB32), "png"},
      {"grey.png", rgb.convertToFormat(QImage::Format_Grayscale8), "png"},
      {"palette.png", rgb.convertToFormat(QImage::Format_Indexed8), "png"},
      {"deep.png", rgb.convertToFormat(QImage::Format_RGBA64), "png"},
      {"rgb.jpg", rgb, "jpeg"},
      {"grey.jpg", rgb.convertToFormat(QImage::Format_Grayscale8), "jpeg"},
      {"png-named.jpg", rgb, "png"},
  };
  TemporaryFolder folder;
  for (const Case& c : cases) {
    const std::filesystem::path path = folder / c.name;
    ASSERT_TRUE(c.image.save(QString::fromStdString(path.string()), c.format, 90)) << c.name;
    Photo photo;
    ASSERT_TRUE(DecodePhoto(path, photo).ok()) << c.name;
    EXPECT_EQ(photo.pixels, QtDecoded(path)) << c.name;
  }
  EXPECT_EQ(QtDecoded(folder / "rgb.png"), gradient);
}

TEST(DecodePhoto, GivesQtsOwnDecodeOfTheSharedPhotos) {
  const auto photos = SharedFolder() / "photos";
  if (SharedFolder().empty() || !std::filesystem::exists(photos / "png" / "kodim03.png")) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  for (const char* folder : {"png", "jpeg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(photos / folder)) {
      Photo photo;
      ASSERT_TRUE(DecodePhoto(entry.path(), photo).ok()) << entry.path();
      EXPECT_EQ(photo.pixels, QtDecoded(entry.path())) << entry.path();
    }
  }
}

TEST(DecodePhoto, ReadsTheBmpSuitesGoodFilesAsTheirReferences) {
  const auto suite = SharedFolder() / "bmpsuite";
  if (SharedFolder().empty() || !std::filesystem::exists(suite / "g" / "pal8topdown.bmp")) {
    GTEST_SKIP() << "The shared BMP suite is not available";
  }
  // Stored top-down, with the old 12-byte header, run-length coded or with later headers: the
  // same picture as the reference.
  const std::pair<const char*, const char*> files[] = {
      {"pal8", "pal8"},   {"pal8topdown", "pal8"}, {"pal8os2", "pal8"}, {"pal8rle", "pal8"},
      {"pal8v5", "pal8"}, {"pal4rle", "pal4"},     {"rgb24", "rgb24"},  {"rgb32", "rgb24"}};
  for (const auto& [name, reference] : files) {
    Photo photo;
    ASSERT_TRUE(DecodePhoto(suite / "g" / (std::string(name) + ".bmp"), photo).ok()) << name;
    // The reference is loaded by Qt directly, not through DecodePhoto, so a fault in the decoder
    // can't cancel itself out in the comparison.
    const QImage expected(
        QString::fromStdString((suite / "reference" / (std::string(reference) + ".png")).string()));
    ASSERT_FALSE(expected.isNull()) << reference;
    EXPECT_EQ(photo.pixels, CanvasFromImage(expected)) << name;
    EXPECT_EQ(photo.width, expected.width()) << name;
    EXPECT_EQ(photo.height, expected.height()) << name;
  }
}

TEST(DecodePhoto, RefusesTheBmpSuitesBrokenFilesOrReadsThemAtTheirSize) {
  const auto bad = SharedFolder() / "bmpsuite" / "b";
  if (SharedFolder().empty() || !std::filesystem::exists(bad / "shortfile.bmp")) {
    GTEST_SKIP() << "The shared BMP suite is not available";
  }
  // These files must be refused outright. For the rest of the folder, below, either outcome is
  // accepted.
  for (const char* name : {"shortfile.bmp", "reallybig.bmp", "badwidth.bmp", "badbitcount.bmp",
                           "badheadersize.bmp", "badplanes.bmp"}) {
    Photo photo;
    EXPECT_FALSE(DecodePhoto(bad / name, photo).ok()) << name;
  }
  // Whatever the decoder makes of the others, it never crashes, and a picture it returns has the
  // size its header gives.
  for (const auto& entry : std::filesystem::directory_iterator(bad)) {
    Photo photo;
    const Status status = DecodePhoto(entry.path(), photo);
    // An accepted file is checked against the separate header reader, a refused one for naming its
    // path.
    if (status.ok()) {
      BmpSize size;
      ASSERT_TRUE(ReadBmpSize(entry.path(), size).ok());
      EXPECT_EQ(photo.width, size.width) << entry.path();
    } else {
      EXPECT_NE(status.message().find(entry.path().string()), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tessaro
