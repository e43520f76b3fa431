/*
 * Checks how a colour template or the selected paint sets become the working palette, and how the
 * size of a template moves the limit of final colours. The fixture holds one ProgramData over a
 * temporary folder with a three-paint catalogue, and the tests write template files there and load
 * them by name. A load changes that shared object, so within a test the later expectations depend
 * on the loads before them.
 */
#include "paints/palette_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "paints/catalogue.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::WriteFile;

TEST(SetMaxFinalColorsTest, TheLargerOfTheMenuValueAndTheTemplateCount) {
  struct Case {
    int count, checked, expected;
  };
  // 51 paints against a checked 50 give 51, while 10 against 16 give 16. A checked value of 0 does
  // not cut the count down: 10 stays 10.
  const Case cases[] = {{10, 16, 16}, {60, 16, 60}, {16, 16, 16}, {10, 0, 10},
                        {40, 50, 50}, {51, 50, 51}, {1, 32, 32}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetMaxFinalColors(c.count, c.checked), c.expected) << c.count << " " << c.checked;
  }
}

// A template of count paints "n,n,n,"M","Pn","Cn"".
std::string TemplateOf(int count) {
  std::string text = " ";
  text += std::to_string(count);
  text += " \r\n";
  for (int n = 1; n <= count; ++n) {
    const std::string i = std::to_string(n);
    text += i + "," + i + "," + i + ",\"M\",\"P" + i + "\",\"C" + i + "\"\r\n";
  }
  return text;
}

class PaletteSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.folder = ProgramFolder(home.path());
    fs::create_directories(home.path() / "templates");
    WriteFile(home.path() / "catalogue.csv",
              "3\r\n1,1,1,\"A\",\"a1\",\"x\"\r\n2,2,2,\"B\",\"b1\",\"y\"\r\n"
              "3,3,3,\"A\",\"a2\",\"z\"\r\n");
    ASSERT_TRUE(LoadMasterColors(home.path() / "catalogue.csv", data).ok());
    // The sets come from the catalogue just loaded, so the load has to be first. Set 1 is "A" and
    // holds catalogue paints 1 and 3.
    BuildPaintSets(data);
    data.PaintSets[1].Selected = true;  // "A"
  }
  void writeTemplate(const std::string& name, const std::string& contents) {
    WriteFile(home.path() / "templates" / (name + ".csv"), contents);
  }

  TemporaryFolder home;
  ProgramData data;
};

TEST_F(PaletteSourceTest, ATemplateBecomesThePaletteAndRaisesTheFinalCount) {
  writeTemplate("Ten", TemplateOf(10));
  writeTemplate("Sixty", TemplateOf(60));
  data.checkedFinalPaints = 16;
  data.MaxFinalColors = 16;

  ASSERT_TRUE(LoadTemplateColors(data, "Ten").ok());
  EXPECT_EQ(data.PaintColors.count(), 10);
  EXPECT_EQ(data.PaintColors[10].PartNumber, "P10");
  EXPECT_EQ(data.MaxFinalColors, 16);

  ASSERT_TRUE(LoadTemplateColors(data, "Sixty").ok());
  EXPECT_EQ(data.PaintColors.count(), 60);
  EXPECT_EQ(data.MaxFinalColors, 60);

  // The menu still marks 16: a smaller template goes back to it.
  ASSERT_TRUE(LoadTemplateColors(data, "Ten").ok());
  EXPECT_EQ(data.MaxFinalColors, 16);
}

TEST_F(PaletteSourceTest, RefusedTemplatesLeaveNoPaintsAndTheFinalCountAlone) {
  writeTemplate("Empty", " 0 \r\n");
  writeTemplate("Short", TemplateOf(3).substr(0, 30));
  struct Case {
    std::string name, message;
  };
  const Case cases[] = {
      {"Empty", "The Selected Template Has NO Paints Assigned!"},
      {"Short", (home.path() / "templates" / "Short.csv").string() + ", line 3: "},
      {"Missing", (home.path() / "templates" / "Missing.csv").string()},
      {"../Data/x", "is not the name of a template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading and setting 40 in every round keeps the result of one case from passing for that
    // of the next.
    LoadColors(data);
    data.MaxFinalColors = 40;
    const Status loaded = LoadTemplateColors(data, c.name);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.message().find(c.message), std::string::npos) << loaded.message();
    EXPECT_TRUE(data.PaintColors.empty());
    EXPECT_EQ(data.MaxFinalColors, 40);
  }
}

TEST_F(PaletteSourceTest, RestoringFollowsTheMode) {
  writeTemplate("Ten", TemplateOf(10));
  data.CurrentTemplateName = "Ten";

  data.UseTemplateMode = true;
  ASSERT_TRUE(RestorePaintColors(data).ok());
  EXPECT_EQ(data.PaintColors.count(), 10);

  data.UseTemplateMode = false;
  ASSERT_TRUE(RestorePaintColors(data).ok());
  // Only set "A" is selected, so its two paints are renumbered 1 and 2 although "a2" is the third
  // line of the catalogue.
  ASSERT_EQ(data.PaintColors.count(), 2);
  EXPECT_EQ(data.PaintColors[1].PartNumber, "a1");
  EXPECT_EQ(data.PaintColors[2].PartNumber, "a2");
}

}  // namespace
}  // namespace tessaro
