// Runs the built tessaro-cli as a user would and checks its exit status, messages and report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/bmp_fixture.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::ReadFile;
using testing::SourceFolder;
using testing::TemporaryFolder;
using testing::WriteFile;

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

CliRun RunCli(const TemporaryFolder& scratch, const std::vector<std::string>& arguments) {
  std::string command = Quoted((std::filesystem::path(TESSARO_BUILD_DIR) / "tessaro-cli").string());
  for (const std::string& argument : arguments) {
    command += ' ';
    command += Quoted(argument);
  }
  const auto out = scratch / "stdout.txt";
  const auto err = scratch / "stderr.txt";
  command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// A program folder with the delivered catalogue and paint list.
class ConvertCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home / "Data");
    for (const char* name : {"tessaropaint.csv", "paintlist.txt", "Symbols.txt"}) {
      std::filesystem::copy_file(SourceFolder() / "data" / name, home / "Data" / name);
    }
  }

  CliRun convert(const std::filesystem::path& photo, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"convert", photo.string(), "--home", home.path()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunCli(scratch, arguments);
  }

  TemporaryFolder home;
  TemporaryFolder scratch;
};

// The integer after "name": in a JSON text, or -1.
int JsonNumber(const std::string& json, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(json, match, std::regex("\"" + name + "\": (-?[0-9]+)"))) return -1;
  return std::stoi(match[1]);
}

TEST_F(ConvertCli, ShowsHelpAndVersion) {
  const CliRun help = RunCli(scratch, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("convert PHOTO"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--save-stipples"), std::string::npos);
  const CliRun version = RunCli(scratch, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("tessaro-cli ") + TESSARO_VERSION + "\n");
}

TEST_F(ConvertCli, RefusesWrongUsageWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"paint", "x.bmp"},
      {"convert"},
      {"convert", "a.bmp", "b.bmp", "--jobs", "0"},
      {"convert", "a.bmp", "--jobs", "many"},
      {"convert", "a.bmp", "--level", "extreme"},
      {"convert", "a.bmp", "--paints", "17"},
      {"convert", "a.bmp", "--sample", "median"},
      {"convert", "a.bmp", "--screen", "wide"},
      {"convert", "a.bmp", "--template", "Autumn"},
      {"convert", "a.bmp", "--no-such-option"},
  };
  for (const auto& arguments : cases) {
    const CliRun run = RunCli(scratch, arguments);
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments) << run.err;
    EXPECT_NE(run.err.find("tessaro-cli: "), std::string::npos) << run.err;
  }
}

TEST_F(ConvertCli, RefusesBadInputWithStatusThreeNamingTheFile) {
  const std::string bmp = testing::MakeBmp(Canvas(40, 30, kWhite));
  std::string zero = bmp;
  testing::SetBmpHeaderSize(zero, 0, 0);
  const struct {
    const char* name;
    std::string bytes;
  } photos[] = {{"garbage.bmp", "not a picture at all"},
                {"truncated.bmp", bmp.substr(0, 100)},
                {"zero.bmp", zero},
                {"empty.png", ""}};
  for (const auto& photo : photos) {
    const auto path = scratch / photo.name;
    WriteFile(path, photo.bytes);
    const CliRun run = convert(path);
    EXPECT_EQ(run.exitCode, 3) << photo.name;
    EXPECT_NE(run.err.find(path.string()), std::string::npos) << run.err;
  }
  const CliRun missing = convert(scratch / "missing.bmp");
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.err.find("missing.bmp"), std::string::npos) << missing.err;

  WriteFile(scratch / "fine.bmp", bmp);
  WriteFile(home / "Data" / "tessaropaint.csv", "3\r\n1,2,3,\"A\",\"1\",\"One\"\r\n");
  const CliRun badCatalogue = convert(scratch / "fine.bmp");
  EXPECT_EQ(badCatalogue.exitCode, 3);
  EXPECT_NE(badCatalogue.err.find("tessaropaint.csv, line"), std::string::npos) << badCatalogue.err;
}

TEST_F(ConvertCli, ConvertsAPhotoAndReportsTheResult) {
  // Three bands of colour; at Medium on a 1024 x 768 screen the work picture is 846 x 630.
  Canvas picture(640, 480, RGB(200, 30, 30));
  for (int y = 160; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) picture.setPixel(x, y, y < 320 ? RGB(30, 160, 40) : kWhite);
  }
  WriteFile(scratch / "bands.photo.bmp", testing::MakeBmp(picture));
  const auto report = scratch / "report.json";
  const CliRun run = convert(scratch / "bands.photo.bmp",
                             {"--level", "medium", "--paints", "16", "--screen", "1024x768",
                              "--report", report.string(), "--save-stipples"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress when stderr is no terminal

  const std::string json = ReadFile(report);
  EXPECT_EQ(JsonNumber(json, "stipple_size"), 6);
  EXPECT_EQ(JsonNumber(json, "work_width"), 846);
  EXPECT_EQ(JsonNumber(json, "work_height"), 630);
  EXPECT_EQ(JsonNumber(json, "grid_columns"), 141);
  EXPECT_EQ(JsonNumber(json, "grid_rows"), 105);
  EXPECT_NE(json.find("\"level\": \"medium\""), std::string::npos);
  const int paintCount = JsonNumber(json, "paint_count");
  EXPECT_GE(paintCount, 3);
  EXPECT_LE(paintCount, 16);
  // Every stipple belongs to one of the listed paints.
  int stipples = 0;
  const std::regex paint("\"stipples\": ([0-9]+)");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), paint);
       it != std::sregex_iterator(); ++it) {
    stipples += std::stoi((*it)[1]);
  }
  EXPECT_EQ(stipples, 141 * 105);
  EXPECT_NE(json.find("\"timings_ms\": {\"setup\": "), std::string::npos) << json;
  EXPECT_GT(JsonNumber(json, "pixel_areas"), 0);
  EXPECT_TRUE(std::regex_search(json, std::regex("\"stipples\": [0-9]+, \"share\": \"[0-9.]+%\"")))
      << json;
  // The four pictures of "Save Everything" in the home's results folder, listed by kind.
  const std::pair<const char*, const char*> pictures[] = {
      {"painting", "bands  Medium Painting.BMP"},
      {"reference", "bands Medium Symbol Reference.BMP"},
      {"sheet", "bands Medium PBS.BMP"},
      {"chart", "bands  Medium Color Chart.BMP"}};
  for (const auto& [kind, name] : pictures) {
    const auto path = home / "Results" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_NE(json.find(std::string("\"") + kind + "\": \"" + path.string() + "\""),
              std::string::npos)
        << kind;
  }

  const auto stippleFile = home / "Saved Stipples" / "bands-Medium.stp";
  const std::string saved = ReadFile(stippleFile);
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), std::to_string(paintCount) + ",141,105,16");
  EXPECT_NE(json.find(stippleFile.string()), std::string::npos);
}

TEST_F(ConvertCli, WritesThePicturesIntoTheOutFolderOrSaysWhyItCannot) {
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const auto out = scratch / "patterns" / "dots";
  ASSERT_EQ(convert(scratch / "dots.bmp", {"--out", out.string()}).exitCode, 0);
  for (const char* name : {"dots  Easy Painting.BMP", "dots Easy Symbol Reference.BMP",
                           "dots Easy PBS.BMP", "dots  Easy Color Chart.BMP"}) {
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  }

  WriteFile(scratch / "taken", "a file where the folder should be");
  const CliRun blocked = convert(scratch / "dots.bmp", {"--out", (scratch / "taken").string()});
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_NE(blocked.err.find((scratch / "taken").string()), std::string::npos) << blocked.err;
}

TEST_F(ConvertCli, ConvertsABatchAndNamesTheFailedPhotoWithoutStoppingTheOthers) {
  WriteFile(scratch / "good.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  WriteFile(scratch / "broken.jpg", "no picture at all");
  const auto out = scratch / "patterns";
  const auto report = scratch / "batch.json";
  const CliRun run = RunCli(
      scratch, {"convert", (scratch / "broken.jpg").string(), (scratch / "good.bmp").string(),
                "--home", home.path(), "--out", out.string(), "--report", report.string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find((scratch / "broken.jpg").string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("good.bmp"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 of 2 photos failed"), std::string::npos) << run.err;
  for (const char* name : {"good  Easy Painting.BMP", "good Easy Symbol Reference.BMP",
                           "good Easy PBS.BMP", "good  Easy Color Chart.BMP"}) {
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(out / "broken  Easy Painting.BMP"));

  // One entry per photo, in the order given: the failed one with its status and message, the
  // converted one with its summary.
  const std::string json = ReadFile(report);
  const std::size_t broken = json.find("\"photo\": \"" + (scratch / "broken.jpg").string());
  const std::size_t good = json.find("\"photo\": \"" + (scratch / "good.bmp").string());
  ASSERT_NE(broken, std::string::npos) << json;
  ASSERT_NE(good, std::string::npos) << json;
  EXPECT_LT(broken, good);
  EXPECT_EQ(JsonNumber(json.substr(broken, good - broken), "exit_status"), 3);
  EXPECT_GT(JsonNumber(json.substr(good), "work_width"), 0) << json;
  EXPECT_EQ(json.rfind("{\r\n  \"photos\": [", 0), 0u) << json;
}

TEST_F(ConvertCli, ConvertsTheFolderGivenButNotTwoPhotosOfOneName) {
  const auto album = scratch / "album";
  std::filesystem::create_directory(album);
  WriteFile(album / "one.bmp", testing::MakeBmp(Canvas(48, 48, RGB(200, 30, 30))));
  WriteFile(album / "two.BMP", testing::MakeBmp(Canvas(48, 48, RGB(30, 200, 30))));
  WriteFile(album / "notes.txt", "not a photo");
  WriteFile(scratch / "one.png", "a later photo of the same name");
  const auto out = scratch / "patterns";
  const CliRun run = RunCli(scratch, {"convert", album.string(), (scratch / "one.png").string(),
                                      "--home", home.path(), "--out", out.string(), "--jobs", "2"});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find((scratch / "one.png").string() + " is not converted"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("notes.txt"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(out / "one Easy PBS.BMP"));
  EXPECT_TRUE(std::filesystem::exists(out / "two Easy PBS.BMP"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 8);

  std::filesystem::create_directory(scratch / "empty");
  const CliRun emptyFolder =
      RunCli(scratch, {"convert", (scratch / "empty").string(), "--home", home.path()});
  EXPECT_EQ(emptyFolder.exitCode, 3) << emptyFolder.err;
  EXPECT_NE(emptyFolder.err.find("no photos"), std::string::npos) << emptyFolder.err;
}

TEST_F(ConvertCli, ConvertsASharedPhotoAtHard) {
  const auto photo = testing::SharedFolder() / "photos" / "kodim23.bmp";
  if (testing::SharedFolder().empty() || !std::filesystem::exists(photo)) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  const auto report = scratch / "report.json";
  const CliRun run = convert(photo, {"--level", "hard", "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = ReadFile(report);
  EXPECT_EQ(JsonNumber(json, "work_width"), 960);
  EXPECT_EQ(JsonNumber(json, "work_height"), 640);
  EXPECT_EQ(JsonNumber(json, "grid_columns") * 4, 960);
  EXPECT_EQ(JsonNumber(json, "paint_count"), 50);
}

}  // namespace
}  // namespace tessaro
