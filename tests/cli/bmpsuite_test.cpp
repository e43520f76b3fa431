// Every file of the public BMP suite goes through the headless program as a photo. The good
// files convert. A questionable or bad file either converts or is refused as bad input (exit
// status 3) with a message that names it. None crashes or hangs, and a refused file leaves no
// picture, half-written or whole, in the output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::RunProgram;
using testing::SharedFolder;
using testing::TemporaryFolder;

// Generous: the sanitizer build on a busy two-core machine is many times slower than usual.
constexpr std::chrono::seconds kAllowedPerFile{180};

struct Conversion {
  fs::path photo;
  ProgramResult result;
  std::vector<std::string> outputs;  // what the output folder holds afterwards
};

std::vector<std::string> FolderContents(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Converts every photo with its own output folder, several at a time.
std::vector<Conversion> ConvertAll(const std::vector<fs::path>& photos, const fs::path& home,
                                   const fs::path& outputs) {
  const fs::path cli = fs::path(TESSARO_BUILD_DIR) / "tessaro-cli";
  std::vector<Conversion> conversions(photos.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < photos.size(); i = next++) {
      Conversion& c = conversions[i];
      c.photo = photos[i];
      const fs::path out = outputs / c.photo.stem();
      c.result = RunProgram(cli,
                            {"convert", c.photo.string(), "--home", home.string(), "--out",
                             out.string(), "--screen", "320x240"},
                            kAllowedPerFile);
      c.outputs = FolderContents(out);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();
  return conversions;
}

class BmpSuite : public ::testing::TestWithParam<const char*> {};

TEST_P(BmpSuite, EveryFileConvertsOrIsRefusedByName) {
  const fs::path folder = SharedFolder() / "bmpsuite" / GetParam();
  if (SharedFolder().empty() || !fs::is_directory(folder)) {
    GTEST_SKIP() << "The shared BMP suite is not available (no " << folder << ")";
  }
  // The tests are built with the program: a missing one is a fault of the build.
  ASSERT_TRUE(fs::exists(fs::path(TESSARO_BUILD_DIR) / "tessaro-cli"));

  std::vector<fs::path> photos;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".bmp") photos.push_back(entry.path());
  }
  std::sort(photos.begin(), photos.end());
  ASSERT_FALSE(photos.empty()) << folder;

  // The program folder: the delivered data files, read by all conversions at once.
  TemporaryFolder home;
  fs::copy(fs::path(TESSARO_BUILD_DIR) / "Data", home / "Data", fs::copy_options::recursive);
  TemporaryFolder outputs;
  const bool mustConvert = std::string(GetParam()) == "g";

  for (const Conversion& c : ConvertAll(photos, home.path(), outputs.path())) {
    SCOPED_TRACE(c.photo.string());
    const ProgramResult& r = c.result;
    ASSERT_TRUE(r.exited()) << r.describe() << "\n" << r.errorOutput;
    const bool refused = r.exitCode == 3;
    if (mustConvert || !refused) {
      EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
      EXPECT_FALSE(c.outputs.empty()) << "a converted photo gave no pictures";
      for (const std::string& name : c.outputs) {
        EXPECT_NE(name.front(), '.') << "a temporary file is left: " << name;
      }
    } else {
      EXPECT_NE(r.errorOutput.find(c.photo.string()), std::string::npos)
          << "the message does not name the file: " << r.errorOutput;
      EXPECT_TRUE(c.outputs.empty()) << "a refused photo left " << Joined(c.outputs);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, BmpSuite, ::testing::Values("g", "q", "b"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string folder = info.param;
                           return folder == "g" ? "Good" : folder == "q" ? "Questionable" : "Bad";
                         });

}  // namespace
}  // namespace tessaro
