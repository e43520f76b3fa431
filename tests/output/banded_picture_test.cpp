#include "output/banded_picture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "program/processor_share.h"
#include "support/bmp_file.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::BmpFile;
using testing::ReadFile;
using testing::TemporaryFolder;

class CountedProgress : public Progress {
 public:
  void caption(const std::string&) override {}
  void tick() override { ++ticks; }
  int ticks = 0;
};

// A colour that tells every picture pixel from its neighbours, so that a band drawn at the wrong
// rows, written twice or left out shows.
ColorValue PatternAt(int x, int y) { return RGB(x % 251, y % 241, (x * 7 + y * 3) % 239); }

// Picture heights around the band height: one band, one short band, several bands and a short
// last one, and many more bands than drawing threads.
constexpr int kRowsPerBand = 96;
struct BandCase {
  int width;
  int height;
};
class BandedPicture : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandedPicture, HoldsEveryRowWhereItBelongsForAnyNumberOfThreads) {
  const auto [width, height] = GetParam();
  TemporaryFolder folder;
  std::string firstFile;
  for (const int threads : {0, 1, 2, 3, 8}) {
    SCOPED_TRACE(threads);
    // threads 0 for a photo of one processor: the writing thread draws every band itself.
    std::optional<ProcessorShare> oneProcessor;
    if (threads == 0) oneProcessor.emplace(1, 1);
    const std::thread::id writing = std::this_thread::get_id();
    std::atomic<int> calls = 0;
    std::atomic<int> drawnElsewhere = 0;
    std::atomic<int> colouredOnArrival = 0;
    const auto draw = [&](cDIBSection& band, int top) {
      ++calls;
      drawnElsewhere += std::this_thread::get_id() != writing;
      // Every band arrives white, also in a buffer that held another band before.
      for (int y = 0; y < band.Height(); ++y) {
        for (int x = 0; x < band.Width(); ++x) colouredOnArrival += band.pixel(x, y) != kWhite;
      }
      for (int y = 0; y < band.Height(); ++y) {
        for (int x = 0; x < band.Width(); ++x) band.setPixel(x, y, PatternAt(x, top + y));
      }
    };
    CountedProgress progress;
    const auto path = folder / ("picture " + std::to_string(threads) + ".bmp");
    const Status written =
        WriteInBands(path, width, height, PictureFormat::Bmp, draw, progress, threads);
    ASSERT_TRUE(written.ok()) << written.message();

    const int bands = (height + kRowsPerBand - 1) / kRowsPerBand;
    EXPECT_EQ(calls, bands);
    if (threads == 0) {
      EXPECT_EQ(drawnElsewhere, 0);
    }
    EXPECT_EQ(colouredOnArrival, 0);
    EXPECT_EQ(progress.ticks, bands);
    const BmpFile file(path);
    ASSERT_EQ(file.width(), width);
    ASSERT_EQ(file.height(), height);
    const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    ASSERT_EQ(file.size(), 54 + stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(file.pixel(x, y), PatternAt(x, y)) << x << ", " << y;
      }
    }
    if (firstFile.empty()) {
      firstFile = ReadFile(path);
    } else {
      EXPECT_EQ(ReadFile(path), firstFile);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, BandedPicture,
                         ::testing::Values(BandCase{5, 1}, BandCase{7, 96}, BandCase{6, 97},
                                           BandCase{3, 96 * 5 + 17}, BandCase{2, 96 * 40}));

// A picture that must appear after others is written first and waits for them only before it
// takes its name: meanwhile the previous picture is still in its place.
TEST(BandedPicture, TakesItsNameOnlyOnceTheEarlierPicturesAreDone) {
  TemporaryFolder folder;
  const auto path = folder / "sheet.bmp";
  testing::WriteFile(path, "previous sheet");
  SilentProgress silent;
  int waits = 0;
  std::atomic<int> drawnBeforeWait = 0;
  std::string seenWhileWaiting;
  const Status written = WriteInBands(
      path, 4, 3 * kRowsPerBand, PictureFormat::Bmp,
      [&](cDIBSection& band, int) {
        band.setPixel(0, 0, kBlack);
        if (waits == 0) ++drawnBeforeWait;
      },
      silent, 2,
      [&] {
        ++waits;
        seenWhileWaiting = ReadFile(path);
      });
  ASSERT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(drawnBeforeWait, 3);
  EXPECT_EQ(seenWhileWaiting, "previous sheet");
  EXPECT_EQ(BmpFile(path).height(), 3 * kRowsPerBand);

  // A picture that cannot be written still lets the ones before it be done.
  waits = 0;
  const Status failed = WriteInBands(
      folder / "no such folder" / "sheet.bmp", 4, 3, PictureFormat::Bmp, [](cDIBSection&, int) {},
      silent, 1, [&] { ++waits; });
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(waits, 1);
}

TEST(BandedPicture, RefusesAPictureNoBufferCanHoldAndWritesNothing) {
  TemporaryFolder folder;
  SilentProgress silent;
  bool drawn = false;
  const Status written = WriteInBands(
      folder / "huge.bmp", 1 << 20, 1 << 20, PictureFormat::Bmp,
      [&](cDIBSection&, int) { drawn = true; }, silent);
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.message().find("huge.bmp"), std::string::npos) << written.message();
  EXPECT_FALSE(drawn);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace tessaro
