// The sample photos that ./run.sh places for a new user: the first thing the program reads, so
// they read without a word from the decoder, and with the pixels they were shipped with.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/photo_decoder.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::SharedFolder;
using testing::SourceFolder;
using testing::TemporaryFolder;

TEST(SamplePhotos, DecodeWithoutWarningsToTheShippedPixels) {
  // The shared PNG photos are the very files the sample package ships.
  const auto shipped = SharedFolder() / "photos" / "png";
  if (SharedFolder().empty() || !std::filesystem::exists(shipped / "astronaut.png")) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  TemporaryFolder scratch;
  const auto pictures = scratch / "Pictures";
  const std::string command = "bash '" + (SourceFolder() / "tools" / "sample_photos.sh").string() +
                              "' '" + pictures.string() + "' '" + shipped.string() + "' >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  for (const char* name : {"astronaut.png", "coffee.png", "chelsea.png"}) {
    Photo placed;
    std::vector<std::string> warnings = {"not decoded"};
    ASSERT_TRUE(DecodePhoto(pictures / name, placed, &warnings).ok()) << name;
    EXPECT_EQ(warnings, std::vector<std::string>{}) << name;
    Photo original;
    ASSERT_TRUE(DecodePhoto(shipped / name, original).ok()) << name;
    EXPECT_EQ(placed.width, original.width) << name;
    EXPECT_EQ(placed.height, original.height) << name;
    EXPECT_TRUE(placed.pixels == original.pixels) << name;
  }
}

}  // namespace
}  // namespace tessaro
