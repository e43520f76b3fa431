// Runs "tessaro-cli suggest-paints" as a user would: its refusals, its lines and its template.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "paints/template_library.h"
#include "program/canvas.h"
#include "support/bmp_fixture.h"
#include "support/cli_run.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::ReadFile;
using testing::SourceFolder;
using testing::TemporaryFolder;
using testing::WriteFile;

// A program folder with the delivered catalogue and paint list, and a photo of two colours.
class SuggestPaintsCli : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so a template written by one test is never met by
  // another.
  void SetUp() override {
    std::filesystem::create_directories(home / "Data");
    // The program folder spells it "Data", the source tree "data". copy_file without an error code
    // throws when a source file is missing, so a broken setup fails here and not later as an odd
    // exit status.
    for (const char* name : {"tessaropaint.csv", "paintlist.txt", "Symbols.txt"}) {
      std::filesystem::copy_file(SourceFolder() / "data" / name, home / "Data" / name);
    }
    Canvas picture(64, 48, RGB(200, 40, 40));
    // Columns 0 to 31 keep the first colour and 32 to 63 get the second, 1536 pixels each.
    for (int y = 0; y < 48; ++y) {
      for (int x = 32; x < 64; ++x) picture.setPixel(x, y, RGB(40, 90, 200));
    }
    WriteFile(photo, testing::MakeBmp(picture));
  }

  // The list is taken by value, so both inserts change a copy. {"--count", "3"} becomes
  // suggest-paints --count 3 --home and the folder, which leaves a photo, when given, right after
  // the command name.
  CliRun suggest(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "suggest-paints");
    arguments.insert(arguments.end(), {"--home", home.path()});
    return RunCli(scratch, arguments);
  }

  TemporaryFolder home;
  TemporaryFolder scratch;
  // Must stay below scratch: members are initialised in the order of their declaration, and this
  // path is built from that folder. The space in the name checks that the path travels as a single
  // argument.
  const std::filesystem::path photo = scratch / "two colours.bmp";
};

TEST_F(SuggestPaintsCli, RefusesWrongUseWithStatusTwoAndWritesNoTemplate) {
  const std::string photoName = photo.string();
  // Each case has one fault, so the message shows which check refused it. 0 and 101 lie just
  // outside the range of 1 to 100. A message is searched for as a part of the error text, so it
  // may be cut short.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--count", "3", "--name", "Mine"}, "suggest-paints needs a PHOTO"},
      {{photoName, "--count", "0", "--name", "Mine"},
       "--count must be a whole number from 1 to 100"},
      {{photoName, "--count", "many", "--name", "Mine"}, "--count must be a whole number"},
      {{photoName, "--count", "101", "--name", "Mine"}, "--count must be a whole number"},
      {{photoName, "--count", "3"}, "suggest-paints needs --name"},
      {{photoName, "--name", "../Mine"}, "--name takes the name of a new template"},
      {{photoName, "--name", "Mine", "--mix", "4"}, "--mix must be 2 or 3"},
      {{photoName, "--name", "Mine", "--level", "expert"}, "--level must be easy, medium or hard"},
  };
  for (const auto& c : cases) {
    const CliRun run = suggest(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.message << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // The cases share one home, so a single look after the loop covers them together.
  EXPECT_FALSE(std::filesystem::exists(home / "templates" / "Mine.csv"));
}

TEST_F(SuggestPaintsCli, RefusesATemplateNameTakenAlreadyAndLeavesItsFile) {
  std::filesystem::create_directories(home / "templates");
  WriteFile(home / "templates" / "Mine.csv", " 0 \r\n");
  const CliRun run = suggest({photo.string(), "--count", "2", "--name", "Mine"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("the template \"Mine\" exists already"), std::string::npos) << run.err;
  // The exit status alone would not show a file overwritten before the refusal.
  EXPECT_EQ(ReadFile(home / "templates" / "Mine.csv"), " 0 \r\n");
}

// The expected paints are not spelled out: the printed lines are compared with the palette read
// back from the template, so the test holds whichever three paints are chosen.
TEST_F(SuggestPaintsCli, PrintsEachChosenPaintAndWritesThemAsTheTemplate) {
  const CliRun run = suggest({photo.string(), "--count", "3", "--mix", "2", "--name", "Mine"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Palette written;
  ASSERT_TRUE(ReadTemplateFile(home / "templates" / "Mine.csv", written).ok());
  ASSERT_EQ(written.count(), 3);
  std::string expected;
  // Groups 1 and 2 are the shares with one decimal, padded on the left with spaces; group 3 is the
  // paint's label after two spaces.
  const std::regex line(R"(( *[0-9]+\.[0-9])% alone ( *[0-9]+\.[0-9])% in mixes  (.+))");
  std::istringstream lines(run.out);
  std::string text;
  // Palette slots count from 1, and the lines must come in slot order.
  for (int slot = 1; slot <= written.count(); ++slot) {
    ASSERT_TRUE(std::getline(lines, text));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, line)) << text;
    EXPECT_EQ(match[3].str(),
              written[slot].Mfg + " " + written[slot].ColorName + " " + written[slot].PartNumber);
  }
  ASSERT_TRUE(std::getline(lines, text));
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(mean CIEDE2000 [0-9]+\.[0-9]{2})"))) << text;
  // Nothing may follow the mean: three paints give exactly four lines.
  EXPECT_FALSE(std::getline(lines, text));
  // The template is listed as every template list shows it.
  EXPECT_NE(RunCli(scratch, {"templates", "--home", home.path()}).out.find("Mine\n"),
            std::string::npos);
}

// The arguments are well formed, so this failure gets status 3, apart from the 2 of wrong use.
TEST_F(SuggestPaintsCli, RefusesAMissingPhotoWithStatusThree) {
  const CliRun run = suggest({(scratch / "none.bmp").string(), "--name", "Mine"});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_FALSE(std::filesystem::exists(home / "templates" / "Mine.csv"));
}

}  // namespace
}  // namespace tessaro
