/*
 * Checks the reader that takes width, height and row order from a BMP header without decoding the
 * picture. Sound files are built in memory, then cut short or given a false size to provoke each
 * kind of refusal. A refusal must name the file and its problem and leave the caller's size as it
 * was.
 */
#include "imaging/photo_header.h"

#include <gtest/gtest.h>

#include "support/bmp_fixture.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::MakeBmp;
using testing::TemporaryFolder;
using testing::WriteFile;

TEST(ReadBmpSize, ReadsWidthAndHeightAndTheRowOrder) {
  TemporaryFolder folder;
  for (bool topDown : {false, true}) {
    const auto path = folder / (topDown ? "down.bmp" : "up.bmp");
    WriteFile(path, MakeBmp(Canvas(5, 3, RGB(1, 2, 3)), topDown));
    BmpSize size;
    ASSERT_TRUE(ReadBmpSize(path, size).ok());
    EXPECT_EQ(size.width, 5);
    // A top-down BMP stores its height as a negative number, so the reader has to return 3 with
    // the flag set, not -3.
    EXPECT_EQ(size.height, 3);
    EXPECT_EQ(size.topDown, topDown);
  }
}

TEST(ReadBmpSize, AcceptsAFileWithoutThePaddingOfItsLastRow) {
  TemporaryFolder folder;
  std::string bmp = MakeBmp(Canvas(5, 2));  // 15 bytes a row, padded to 16
  bmp.pop_back();
  WriteFile(folder / "short.bmp", bmp);
  BmpSize size;
  EXPECT_TRUE(ReadBmpSize(folder / "short.bmp", size).ok());
}

// One unusable file, with a fragment that the error message must contain; the full wording stays
// free to change.
struct BrokenCase {
  const char* name;
  std::string bytes;
  const char* problem;
};

// Only the header changes: the file still holds the 48 bytes of a 4 x 4 picture, at 12 bytes a
// row.
std::string WithSize(std::int32_t width, std::int32_t height) {
  std::string bmp = MakeBmp(Canvas(4, 4));
  testing::SetBmpHeaderSize(bmp, width, height);
  return bmp;
}

TEST(ReadBmpSize, RefusesFilesThatAreNoUsableBmpNamingTheFile) {
  const std::string good = MakeBmp(Canvas(6, 6));
  // A row of 6 pixels takes 18 bytes, padded to 20, so dropping 30 bytes loses real pixels and not
  // just the last row's padding. With a height of 400 the header asks for 4800 bytes where 48
  // exist.
  const BrokenCase cases[] = {
      {"empty", "", "not a BMP"},
      {"text", "this is no picture at all, just some text", "not a BMP"},
      {"png", "\x89PNG\r\n\x1a\n0000000000000000000000000000", "not a BMP"},
      {"header cut", good.substr(0, 20), "incomplete"},
      {"zero size", WithSize(0, 0), "0 x 0"},
      {"zero height", WithSize(4, 0), "4 x 0"},
      {"negative width", WithSize(-4, 4), "impossible"},
      {"absurd size", WithSize(100000, 100000), "impossible"},
      {"rows missing", good.substr(0, good.size() - 30), "shorter"},
      {"claims more rows", WithSize(4, 400), "shorter"},
  };
  TemporaryFolder folder;
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / (std::string(c.name) + ".bmp");
    WriteFile(path, c.bytes);
    // The sevens are markers: the width must still be 7 after a refusal.
    BmpSize size{7, 7, false};
    const Status status = ReadBmpSize(path, size);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(path.string()), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(c.problem), std::string::npos) << status.message();
    EXPECT_EQ(size.width, 7);
  }
  BmpSize size;
  EXPECT_FALSE(ReadBmpSize(folder / "missing.bmp", size).ok());
}

// The old header is 12 bytes long and keeps width and height in 16 bits, so reading it with the
// later layout would give wrong sizes.
TEST(ReadBmpSize, ReadsTheOldSixteenBitHeaderOfTheBmpSuite) {
  const auto suite = testing::SharedFolder() / "bmpsuite" / "g";
  if (testing::SharedFolder().empty() || !std::filesystem::exists(suite / "pal8os2.bmp")) {
    GTEST_SKIP() << "The shared BMP suite is not available";
  }
  for (const char* name : {"pal8os2.bmp", "pal8.bmp", "pal8topdown.bmp", "rgb24.bmp"}) {
    BmpSize size;
    ASSERT_TRUE(ReadBmpSize(suite / name, size).ok()) << name;
    EXPECT_EQ(size.width, 127) << name;
    EXPECT_EQ(size.height, 64) << name;
    EXPECT_EQ(size.topDown, std::string(name) == "pal8topdown.bmp") << name;
  }
}

}  // namespace
}  // namespace tessaro
