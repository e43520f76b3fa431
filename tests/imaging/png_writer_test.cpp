// The PNG writer: files that a reader written from the PNG format's own rules (chunks with their
// checksums, one zlib stream over the IDAT chunks, the five row filters) reads back to exactly
// the picture's pixels, whatever the picture's size and however it is cut into bands; and a
// write that cannot be finished leaves nothing behind.
#include "imaging/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/dib_section.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

namespace fs = std::filesystem;

std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24 |
                                    static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                    static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 3]));
}

// A PNG file as read by the format's rules; error says what is wrong, empty when nothing is.
struct ReadPng {
  std::string error;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb{};  // top row first, three bytes a pixel
  std::vector<std::string> chunkTypes{};

  ColorValue pixel(int x, int y) const {
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
    return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
  }
};

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

ReadPng ReadPngFile(const fs::path& path) {
  ReadPng png;
  const std::string file = ReadFile(path);
  if (file.rfind("\x89PNG\r\n\x1a\n", 0) != 0) return {"no PNG signature"};
  std::string compressed;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = Big32(file, at);
    if (at + 12 + length > file.size()) return {"a chunk runs past the end"};
    const std::string type = file.substr(at + 4, 4);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(file.data() + at + 4);
    if (crc32(0, typeAndData, 4 + length) != Big32(file, at + 8 + length)) {
      return {"bad checksum of chunk " + type};
    }
    const std::string data = file.substr(at + 8, length);
    png.chunkTypes.push_back(type);
    if (type == "IHDR") {
      png.width = static_cast<int>(Big32(data, 0));
      png.height = static_cast<int>(Big32(data, 4));
      if (data.substr(8) != std::string("\x08\x02\x00\x00\x00", 5)) {
        return {"not 8-bit RGB without interlace"};
      }
    }
    if (type == "IDAT") compressed += data;
    at += 12 + length;
    if (type == "IEND") break;
  }
  if (at != file.size()) return {"bytes after IEND"};
  const std::size_t stride = 1 + 3 * static_cast<std::size_t>(png.width);
  std::vector<std::uint8_t> raw(stride * png.height + 1);
  uLongf rawSize = raw.size();
  // uncompress checks the zlib header and the Adler-32 checksum of the whole stream.
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK) {
    return {"the image data is no zlib stream"};
  }
  if (rawSize != stride * png.height) return {"image data of the wrong size"};
  png.rgb.assign(3 * static_cast<std::size_t>(png.width) * png.height, 0);
  const std::size_t rowBytes = stride - 1;
  for (int y = 0; y < png.height; ++y) {
    const std::uint8_t* in = raw.data() + y * stride;
    std::uint8_t* out = png.rgb.data() + y * rowBytes;
    const std::uint8_t* above = y > 0 ? out - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 3 ? out[i - 3] : 0;
      const int b = above != nullptr ? above[i] : 0;
      const int c = i >= 3 && above != nullptr ? above[i - 3] : 0;
      const int predictors[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
      if (in[0] > 4) return {"unknown filter " + std::to_string(in[0])};
      out[i] = static_cast<std::uint8_t>(in[1 + i] + predictors[in[0]]);
    }
  }
  return png;
}

// A picture whose every pixel differs from its neighbours in some component.
cDIBSection Pattern(int width, int height) {
  cDIBSection image;
  EXPECT_TRUE(image.Create(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, RGB((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
    }
  }
  return image;
}

// Where the file's pixels first differ from the picture's, or an empty text.
std::string FirstDifference(const ReadPng& png, const cDIBSection& image) {
  if (!png.error.empty()) return png.error;
  if (png.width != image.Width() || png.height != image.Height()) {
    return "size " + std::to_string(png.width) + " x " + std::to_string(png.height);
  }
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      if (png.pixel(x, y) != image.pixel(x, y)) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

std::vector<std::string> FolderContents(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct Size {
  int width;
  int height;
};

class PngSizes : public ::testing::TestWithParam<Size> {};

// One pixel; widths whose BMP rows carry padding; a picture of several compressed segments whose
// last is short; a sheet-wide picture.
INSTANTIATE_TEST_SUITE_P(Pictures, PngSizes,
                         ::testing::Values(Size{1, 1}, Size{5, 3}, Size{6, 7}, Size{700, 1100},
                                           Size{3840, 97}));

TEST_P(PngSizes, ReadsBackAsThePicturesPixels) {
  const TemporaryFolder folder;
  const cDIBSection image = Pattern(GetParam().width, GetParam().height);
  const fs::path path = folder / "picture.PNG";
  ASSERT_TRUE(SavePngFile(image, path).ok());
  const ReadPng png = ReadPngFile(path);
  EXPECT_EQ(FirstDifference(png, image), "");
  EXPECT_EQ(png.chunkTypes.front(), "IHDR");
  EXPECT_EQ(png.chunkTypes.back(), "IEND");
}

TEST_P(PngSizes, BandsOfAnyHeightGiveTheSameFile) {
  const TemporaryFolder folder;
  const int width = GetParam().width;
  const int height = GetParam().height;
  const cDIBSection image = Pattern(width, height);
  ASSERT_TRUE(SavePngFile(image, folder / "whole.PNG").ok());

  PngBandWriter writer(folder / "banded.PNG", width, height);
  ASSERT_TRUE(writer.open().ok());
  const int heights[] = {1, 96, 7, 500};
  int top = 0;
  for (int i = 0; top < height; ++i) {
    const int rows = std::min(heights[i % 4], height - top);
    cDIBSection band;
    ASSERT_TRUE(band.Create(width, rows));
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < width; ++x) band.setPixel(x, y, image.pixel(x, top + y));
    }
    writer.write(band);
    top += rows;
  }
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(ReadFile(folder / "banded.PNG"), ReadFile(folder / "whole.PNG"));
}

TEST(PngWriter, MakesAMostlyWhiteSheetSmall) {
  // A sheet of the Hard size, white with a frame and a grid of dots, as the sheet looks.
  const TemporaryFolder folder;
  cDIBSection sheet;
  ASSERT_TRUE(sheet.CreateWhite(3840, 2560));
  for (int y = 0; y < 2560; y += 16) {
    for (int x = 0; x < 3840; x += 16) sheet.setPixel(x, y, kBlack);
  }
  ASSERT_TRUE(SavePngFile(sheet, folder / "sheet.PNG").ok());
  EXPECT_EQ(FirstDifference(ReadPngFile(folder / "sheet.PNG"), sheet), "");
  // The BMP of the same sheet takes 29.5 MB.
  EXPECT_LT(fs::file_size(folder / "sheet.PNG"), 1'000'000u);
}

TEST(PngWriter, RefusesBandsThatDoNotMakeUpThePictureAndKeepsThePreviousFile) {
  const cDIBSection band = Pattern(8, 4);
  const cDIBSection narrow = Pattern(7, 4);
  struct Case {
    const char* name;
    std::vector<const cDIBSection*> bands;
  };
  const Case cases[] = {
      {"too few rows", {&band}},
      {"too many rows", {&band, &band, &band}},
      {"a band of another width", {&band, &narrow}},
  };
  for (const Case& c : cases) {
    const TemporaryFolder folder;
    const fs::path target = folder / "picture.PNG";
    WriteFile(target, "old");
    Status committed = Status::Ok();
    {
      PngBandWriter writer(target, 8, 8);
      ASSERT_TRUE(writer.open().ok()) << c.name;
      for (const cDIBSection* each : c.bands) writer.write(*each);
      committed = writer.commit();
    }
    ASSERT_FALSE(committed.ok()) << c.name;
    EXPECT_NE(committed.message().find(target.string()), std::string::npos) << c.name;
    EXPECT_EQ(ReadFile(target), "old") << c.name;
    EXPECT_EQ(FolderContents(folder.path()), std::vector<std::string>{"picture.PNG"}) << c.name;
  }
}

TEST(PngWriter, ReportsAMissingFolderAndAnEmptyPictureAndWritesNothing) {
  const TemporaryFolder folder;
  const fs::path missing = folder / "missing" / "picture.PNG";
  const Status toMissing = SavePngFile(Pattern(4, 4), missing);
  ASSERT_FALSE(toMissing.ok());
  EXPECT_NE(toMissing.message().find(missing.string()), std::string::npos) << toMissing.message();

  const Status empty = SavePngFile(cDIBSection(), folder / "empty.PNG");
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.message().find((folder / "empty.PNG").string()), std::string::npos);
  EXPECT_TRUE(FolderContents(folder.path()).empty());
}

}  // namespace
}  // namespace tessaro
