/*
 * Checks ReadPlainBitmap against pictures built in memory and against Qt's decoder. The tests
 * write BMP bytes to a temporary folder, read them back and compare canvases. Files of other kinds
 * must be refused with the caller's canvas unchanged. The last test walks a shared suite folder
 * and compares only the files the reader accepts.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "imaging/plain_bitmap.h"
#include "program/qt_canvas.h"
#include "support/bmp_fixture.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::MakeBmp;
using testing::SharedFolder;
using testing::TemporaryFolder;
using testing::WriteFile;

// Qt's own decoder reads the file for comparison.
Canvas DecodedByQt(const std::filesystem::path& path) {
  return CanvasFromImage(QImage(QString::fromStdString(path.string())));
}

TEST(ReadPlainBitmap, ReadsEveryRowWidthAndOrderAsTheGeneralDecoderDoes) {
  TemporaryFolder folder;
  // Widths 1 to 5 give every amount of row padding.
  for (int width = 1; width <= 5; ++width) {
    for (const bool topDown : {false, true}) {
      Canvas picture(width, 3);
      for (int y = 0; y < 3; ++y) {
        // The components differ, so swapped channels or rows show: pixel (1, 2) is RGB(41, 142,
        // 3).
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, RGB(40 * x + 1, 70 * y + 2, x ^ y));
      }
      const std::string name = std::string(topDown ? "down" : "up") + std::to_string(width);
      const auto path = folder / (name + ".bmp");
      WriteFile(path, MakeBmp(picture, topDown));
      Canvas read;
      ASSERT_TRUE(ReadPlainBitmap(path, read)) << path;
      EXPECT_EQ(read, picture) << path;
      EXPECT_EQ(read, DecodedByQt(path)) << path;
    }
  }
}

// The BMP bytes with the information header lengthened to size bytes (108 or 124), the added
// fields 0, as picture programs write them.
std::string WithLongerHeader(std::string bmp, int size) {
  const auto put32 = [&bmp](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  };
  const int added = size - 40;
  // The new fields go between the 54 header bytes and the pixels. This comes first because the
  // file size written next is taken from the lengthened bytes. For size 108, 68 bytes are added
  // and the pixels start at 122.
  bmp.insert(54, std::string(static_cast<std::size_t>(added), '\0'));
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  put32(10, 54 + static_cast<std::uint32_t>(added));
  put32(14, static_cast<std::uint32_t>(size));
  return bmp;
}

TEST(ReadPlainBitmap, ReadsTheLongerHeadersAsTheGeneralDecoderDoes) {
  TemporaryFolder folder;
  Canvas picture(7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) picture.setPixel(x, y, RGB(30 * x, 50 * y, 200 - x - y));
  }
  for (const int size : {108, 124}) {
    for (const bool topDown : {false, true}) {
      const auto path = folder / (std::to_string(size) + (topDown ? "down.bmp" : "up.bmp"));
      WriteFile(path, WithLongerHeader(MakeBmp(picture, topDown), size));
      Canvas read;
      ASSERT_TRUE(ReadPlainBitmap(path, read)) << path;
      EXPECT_EQ(read, picture) << path;
      EXPECT_EQ(read, DecodedByQt(path)) << path;
    }
  }
}

TEST(ReadPlainBitmap, LeavesShortFilesAndOtherKindsToTheGeneralDecoder) {
  TemporaryFolder folder;
  const Canvas picture(6, 4, RGB(1, 2, 3));
  std::string shortFile = MakeBmp(picture);
  // Six pixels take 18 bytes, padded to 20, so even one missing padding byte must lead to refusal.
  shortFile.pop_back();
  std::string paletted = MakeBmp(picture);
  paletted[28] = 8;  // 8 bits a pixel
  std::string compressed = MakeBmp(picture);
  compressed[30] = 1;
  std::string otherHeader = MakeBmp(picture);
  // Only the stated header length changes; no bytes are added, so the pixel offset still says 54.
  otherHeader[14] = 108;
  // Longer than 54 bytes, so its length alone is no reason to refuse it.
  const std::string notBmp = "PNG and more bytes than a header of fifty-four bytes would need";
  int index = 0;
  for (const std::string& bytes : {shortFile, paletted, compressed, otherHeader, notBmp}) {
    const auto path = folder / ("file" + std::to_string(index++) + ".bmp");
    WriteFile(path, bytes);
    // Starts with a known size and colour so that a refused read that touched the canvas would
    // show.
    Canvas read(2, 2, RGB(9, 9, 9));
    EXPECT_FALSE(ReadPlainBitmap(path, read)) << path;
    EXPECT_EQ(read, Canvas(2, 2, RGB(9, 9, 9))) << path;
  }
  Canvas read;
  EXPECT_FALSE(ReadPlainBitmap(folder / "missing.bmp", read));
}

// Every file of the BMP suite that it reads, it reads as Qt does.
TEST(ReadPlainBitmap, ReadsTheSuitesPlainFilesAsTheGeneralDecoderDoes) {
  const std::filesystem::path suite = SharedFolder() / "bmpsuite";
  if (!std::filesystem::is_directory(suite)) {
    GTEST_SKIP() << "The shared BMP suite is not available (no " << suite << ")";
  }
  // Counts accepted files, since a reader that refused everything would otherwise pass without one
  // comparison.
  int plain = 0;
  for (const char* part : {"g", "q", "b"}) {
    for (const auto& entry : std::filesystem::directory_iterator(suite / part)) {
      Canvas read;
      if (!ReadPlainBitmap(entry.path(), read)) continue;
      ++plain;
      EXPECT_EQ(read, DecodedByQt(entry.path())) << entry.path();
    }
  }
  EXPECT_GE(plain, 2);  // rgb24.bmp and rgb24pal.bmp at least
}

}  // namespace
}  // namespace tessaro
