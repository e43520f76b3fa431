/*
 * Checks the BMP files that the writers produce, byte for byte, and what remains on disk when
 * writing fails. Whole pictures go through SaveBitmapFile or SaveCanvasAsBitmap. BitmapBandWriter
 * takes a picture in bands between open and commit, and its result is compared with the file of
 * the whole picture. Each test works in a temporary folder of its own, so counting the folder's
 * entries shows whether a failure left anything behind.
 */
#include "imaging/bitmap_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// Reads a little-endian number, starting from its highest byte: 102, 0, 0, 0 gives 102. The cast
// to an unsigned byte keeps values from 0x80 up from being sign-extended into the bits above, and
// at() throws if the file is too short.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

TEST(BitmapWriter, WritesTheHeadersByteForByte) {
  cDIBSection image;
  ASSERT_TRUE(image.Create(5, 3));
  TemporaryFolder folder;
  ASSERT_TRUE(SaveBitmapFile(image, folder / "five.bmp").ok());
  const std::string file = ReadFile(folder / "five.bmp");
  const std::vector<std::uint8_t> header = {
      'B', 'M', 102, 0, 0, 0,        // file size: 54 + 3 rows of 16 bytes
      0,   0,   0,   0,              // reserved
      54,  0,   0,   0,              // offset of the pixels
      40,  0,   0,   0,              // information header size
      5,   0,   0,   0,              // width
      3,   0,   0,   0,              // height: positive, rows bottom-up
      1,   0,   24,  0,              // planes, bits per pixel
      0,   0,   0,   0,              // no compression
      48,  0,   0,   0,              // image size
      0,   0,   0,   0, 0, 0, 0, 0,  // resolutions
      0,   0,   0,   0, 0, 0, 0, 0,  // colours used, important colours
  };
  // This has to stop the test on a wrong size, since the next line takes 54 bytes without checking
  // that they exist.
  ASSERT_EQ(file.size(), 102u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 54), header);
}

TEST(BitmapWriter, SizeFieldsFollowThePaddedRows) {
  struct Case {
    int width, height;
    std::uint32_t imageSize;
  };
  TemporaryFolder folder;
  // The image size is the padded row times the height: 333 pixels take 999 bytes, padded to 1000,
  // and 211 such rows make 211000. Width 4 needs no padding, so 2 rows of 12 bytes make 24.
  for (const Case c : {Case{1, 1, 4}, Case{4, 2, 24}, Case{5, 7, 112}, Case{333, 211, 211000}}) {
    cDIBSection image;
    ASSERT_TRUE(image.Create(c.width, c.height));
    ASSERT_TRUE(SaveBitmapFile(image, folder / "size.bmp").ok());
    const std::string file = ReadFile(folder / "size.bmp");
    EXPECT_EQ(file.size(), 54 + c.imageSize) << c.width;
    EXPECT_EQ(Read32(file, 2), 54 + c.imageSize) << c.width;
    EXPECT_EQ(Read32(file, 18), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(Read32(file, 22), static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(Read32(file, 34), c.imageSize) << c.width;
  }
}

TEST(BitmapWriter, WritesTheBottomRowFirstWithZeroPadding) {
  Canvas canvas(1, 3);
  canvas.setPixel(0, 0, RGB(0x11, 0x12, 0x13));
  canvas.setPixel(0, 1, RGB(0x21, 0x22, 0x23));
  canvas.setPixel(0, 2, RGB(0x31, 0x32, 0x33));
  TemporaryFolder folder;
  ASSERT_TRUE(SaveCanvasAsBitmap(canvas, folder / "column.bmp").ok());
  const std::string file = ReadFile(folder / "column.bmp");
  // Each pixel is stored as blue, green, red and one zero byte fills the 3-byte row up to 4. The
  // braces list single characters, so the zeros are kept, where a string literal would end at the
  // first one.
  const std::string pixels = {0x33, 0x32, 0x31, 0, 0x23, 0x22, 0x21, 0, 0x13, 0x12, 0x11, 0};
  ASSERT_EQ(file.size(), 54u + 12u);
  EXPECT_EQ(file.substr(54), pixels);

  cDIBSection image;
  ASSERT_TRUE(image.copyFromCanvas(canvas));
  ASSERT_TRUE(SaveBitmapFile(image, folder / "same.bmp").ok());
  EXPECT_EQ(ReadFile(folder / "same.bmp"), file);
}

TEST(BitmapWriter, AFailedWriteNamesThePathAndKeepsThePreviousFile) {
  TemporaryFolder folder;
  cDIBSection image;
  ASSERT_TRUE(image.Create(2, 2));

  // A picture without pixels is refused before anything is written; the entry count at the end of
  // the test also shows that no old.bmp appeared.
  const Status empty = SaveBitmapFile(cDIBSection(), folder / "old.bmp");
  EXPECT_EQ(empty.message(),
            "Cannot write " + (folder / "old.bmp").string() + ": the picture is empty");
  EXPECT_FALSE(SaveCanvasAsBitmap(Canvas(), folder / "old.bmp").ok());

  const std::filesystem::path nowhere = folder / "missing folder" / "picture.bmp";
  const Status missingFolder = SaveBitmapFile(image, nowhere);
  ASSERT_FALSE(missingFolder.ok());
  // rfind with position 0 matches only at the start of the message, so the reason after the path
  // is left open.
  EXPECT_EQ(missingFolder.message().rfind("Cannot write " + nowhere.string() + ": ", 0), 0u);

  // A folder in the target's place makes the final rename fail: what was there stays, and no
  // temporary file is left behind.
  const std::filesystem::path occupied = folder / "occupied.bmp";
  std::filesystem::create_directory(occupied);
  WriteFile(occupied / "inside.txt", "previous");
  const Status renameFailed = SaveBitmapFile(image, occupied);
  ASSERT_FALSE(renameFailed.ok());
  EXPECT_EQ(renameFailed.message().rfind("Cannot write " + occupied.string() + ": ", 0), 0u);
  EXPECT_EQ(ReadFile(occupied / "inside.txt"), "previous");
  // The iterator does not descend into folders, so the one entry counted is occupied.bmp itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A picture 5 pixels wide (padded rows) whose pixel (x, y) has a colour of its own.
cDIBSection NumberedPicture(int height, int firstRow) {
  cDIBSection image;
  image.Create(5, height);
  for (int y = 0; y < height; ++y) {
    // Green holds the row within the whole picture, so a band made with firstRow 4 has the same
    // pixels as rows 4 to 6 of the full one.
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, RGB(x, y + firstRow, 7));
  }
  return image;
}

// A BMP stores its bottom row first, so bands handed over from the bottom up arrive in file order.
// Within a band the rows still run from top to bottom.
TEST(BitmapBandWriter, WritesTheSameFileAsTheWholePictureFromBottomBandFirst) {
  TemporaryFolder folder;
  ASSERT_TRUE(SaveBitmapFile(NumberedPicture(7, 0), folder / "whole.bmp").ok());

  BitmapBandWriter writer(folder / "bands.bmp", 5, 7);
  ASSERT_TRUE(writer.open().ok());
  writer.write(NumberedPicture(3, 4));  // rows 4..6
  writer.write(NumberedPicture(3, 1));  // rows 1..3
  writer.write(NumberedPicture(1, 0));  // row 0
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(ReadFile(folder / "bands.bmp"), ReadFile(folder / "whole.bmp"));
}

TEST(BitmapBandWriter, RefusesBandsThatDoNotMakeUpThePictureAndLeavesNoFile) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> bands;  // width, height
  };
  // For a picture 5 wide and 7 high, the bands give 3 + 3 = 6 rows, then 4 + 4 = 8, then the right
  // 7 rows but with one band 6 wide.
  const std::vector<Case> cases = {{"too few rows", {{5, 3}, {5, 3}}},
                                   {"too many rows", {{5, 4}, {5, 4}}},
                                   {"another width", {{5, 3}, {6, 4}}}};
  for (const Case& c : cases) {
    TemporaryFolder folder;
    {
      // The inner scope ends the writer's life before the folder is counted. write reports nothing
      // here, so the mismatch is read from the status of commit.
      BitmapBandWriter writer(folder / "bands.bmp", 5, 7);
      ASSERT_TRUE(writer.open().ok());
      for (const auto& [width, height] : c.bands) {
        cDIBSection band;
        ASSERT_TRUE(band.Create(width, height));
        writer.write(band);
      }
      const Status committed = writer.commit();
      EXPECT_EQ(committed.message(), "Cannot write " + (folder / "bands.bmp").string() +
                                         ": the bands do not make up the picture")
          << c.what;
    }  // the writer removes its temporary file
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0) << c.what;
  }
}

// The pixels alone would take 20000 rows of 60000 bytes, 1.2 thousand million in all. The refusal
// already comes from open, before any band is handed over.
TEST(BitmapBandWriter, RefusesAPictureBeyondTheBufferLimit) {
  TemporaryFolder folder;
  BitmapBandWriter writer(folder / "huge.bmp", 20000, 20000);
  EXPECT_EQ(writer.open().message(),
            "Cannot write " + (folder / "huge.bmp").string() + ": the picture is too large");
}

}  // namespace
}  // namespace tessaro
