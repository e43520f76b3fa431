// The PNG writer: files that a reader written from the PNG format's own rules (chunks with their
// checksums, one zlib stream over the IDAT chunks, the five row filters, a palette's colours)
// reads back to exactly the picture's pixels, whatever the picture's size and however it is cut
// into bands; a palette file for a picture of at most 256 colours, an RGB file above; and a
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
  int colorType = 0;                     // 2 RGB, 3 palette
  std::vector<std::uint8_t> palette{};  // PLTE: red, green and blue of each entry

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
      png.colorType = data[9];
      const bool rgbOrPalette = png.colorType == 2 || png.colorType == 3;
      if (data[8] != 8 || !rgbOrPalette || data.substr(10) != std::string(3, '\0')) {
        return {"not 8-bit RGB or palette without interlace"};
      }
    }
    if (type == "PLTE") png.palette.assign(data.begin(), data.end());
    if (type == "IDAT") compressed += data;
    at += 12 + length;
    if (type == "IEND") break;
  }
  if (at != file.size()) return {"bytes after IEND"};
  const bool indexed = png.colorType == 3;
  if (indexed && (png.palette.empty() || png.palette.size() > 768 || png.palette.size() % 3 != 0)) {
    return {"no palette of 1 to 256 colours"};
  }
  const std::size_t pixelBytes = indexed ? 1 : 3;
  const std::size_t stride = 1 + pixelBytes * static_cast<std::size_t>(png.width);
  std::vector<std::uint8_t> raw(stride * png.height + 1);
  uLongf rawSize = raw.size();
  // uncompress checks the zlib header and the Adler-32 checksum of the whole stream.
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK) {
    return {"the image data is no zlib stream"};
  }
  if (rawSize != stride * png.height) return {"image data of the wrong size"};
  // The rows as the filters leave them: indices or red, green and blue.
  const std::size_t rowBytes = stride - 1;
  std::vector<std::uint8_t> samples(rowBytes * png.height, 0);
  for (int y = 0; y < png.height; ++y) {
    const std::uint8_t* in = raw.data() + y * stride;
    std::uint8_t* out = samples.data() + y * rowBytes;
    const std::uint8_t* above = y > 0 ? out - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= pixelBytes ? out[i - pixelBytes] : 0;
      const int b = above != nullptr ? above[i] : 0;
      const int c = i >= pixelBytes && above != nullptr ? above[i - pixelBytes] : 0;
      const int predictors[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
      if (in[0] > 4) return {"unknown filter " + std::to_string(in[0])};
      out[i] = static_cast<std::uint8_t>(in[1 + i] + predictors[in[0]]);
    }
  }
  if (!indexed) {
    png.rgb = std::move(samples);
    return png;
  }
  for (const std::uint8_t index : samples) {
    if (3u * index >= png.palette.size()) return {"an index past the palette"};
    png.rgb.insert(png.rgb.end(), png.palette.begin() + 3 * index,
                   png.palette.begin() + 3 * index + 3);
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

// Writes the picture to path in bands of 1, 96, 7 and 500 rows in turn.
Status SaveInBands(const cDIBSection& image, const fs::path& path) {
  PngBandWriter writer(path, image.Width(), image.Height());
  if (Status opened = writer.open(); !opened) return opened;
  const int heights[] = {1, 96, 7, 500};
  int top = 0;
  for (int i = 0; top < image.Height(); ++i) {
    const int rows = std::min(heights[i % 4], image.Height() - top);
    cDIBSection band;
    EXPECT_TRUE(band.Create(image.Width(), rows));
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < image.Width(); ++x) band.setPixel(x, y, image.pixel(x, top + y));
    }
    writer.write(band);
    top += rows;
  }
  return writer.commit();
}

TEST_P(PngSizes, BandsOfAnyHeightGiveTheSameFile) {
  const TemporaryFolder folder;
  const cDIBSection image = Pattern(GetParam().width, GetParam().height);
  ASSERT_TRUE(SavePngFile(image, folder / "whole.PNG").ok());
  ASSERT_TRUE(SaveInBands(image, folder / "banded.PNG").ok());
  EXPECT_EQ(ReadFile(folder / "banded.PNG"), ReadFile(folder / "whole.PNG"));
}

// A flat picture as the pictures are drawn: blocks of 20 x 20 pixels, each of one of colors
// colours, and from row newColorRow on, where it is inside the picture, one pixel of a colour
// of its own at the left.
cDIBSection Blocks(int width, int height, int colors, int newColorRow) {
  cDIBSection image;
  EXPECT_TRUE(image.CreateWhite(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int block = (y / 20 * (width / 20 + 1) + x / 20) % colors;
      image.setPixel(x, y, RGB(block & 255, 200, block >> 8));
    }
  }
  if (newColorRow < height) image.setPixel(0, newColorRow, RGB(1, 2, 3));
  return image;
}

TEST(PngWriter, WritesAPaletteUpTo256ColoursAndRgbAbove) {
  struct Case {
    const char* name;
    int colors;
    int newColorRow;  // past the picture for none
    int colorType;
  };
  // 700 x 1100 pixels: the rows are compressed in segments of about 500 rows, so the colour too
  // many on row 1050 comes after two segments were compressed as palette rows.
  const Case cases[] = {
      {"one colour", 1, 1100, 3},
      {"255 colours and a new one on the last row", 255, 1099, 3},
      {"256 colours", 256, 1100, 3},
      {"256 colours and a new one on the first row", 256, 0, 2},
      {"256 colours and a new one after two segments", 256, 1050, 2},
      {"500 colours", 500, 1100, 2},
  };
  for (const Case& c : cases) {
    const TemporaryFolder folder;
    const cDIBSection image = Blocks(700, 1100, c.colors, c.newColorRow);
    ASSERT_TRUE(SavePngFile(image, folder / "whole.PNG").ok()) << c.name;
    const ReadPng png = ReadPngFile(folder / "whole.PNG");
    EXPECT_EQ(FirstDifference(png, image), "") << c.name;
    EXPECT_EQ(png.colorType, c.colorType) << c.name;
    if (c.colorType == 3) {
      EXPECT_EQ(png.palette.size(), 3u * (c.colors + (c.newColorRow < 1100 ? 1 : 0))) << c.name;
    }
    ASSERT_TRUE(SaveInBands(image, folder / "banded.PNG").ok()) << c.name;
    EXPECT_EQ(ReadFile(folder / "banded.PNG"), ReadFile(folder / "whole.PNG")) << c.name;
  }
}

TEST(PngWriter, APaletteFileIsSmallerThanTheRgbFileOfTheSamePictureAndOnePixelMore) {
  // The second picture differs from the first in one pixel of a 257th colour, which makes it
  // an RGB file.
  const TemporaryFolder folder;
  ASSERT_TRUE(SavePngFile(Blocks(3840, 400, 256, 400), folder / "palette.PNG").ok());
  ASSERT_TRUE(SavePngFile(Blocks(3840, 400, 256, 399), folder / "rgb.PNG").ok());
  ASSERT_EQ(ReadPngFile(folder / "palette.PNG").colorType, 3);
  ASSERT_EQ(ReadPngFile(folder / "rgb.PNG").colorType, 2);
  EXPECT_LT(fs::file_size(folder / "palette.PNG"), fs::file_size(folder / "rgb.PNG"));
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
